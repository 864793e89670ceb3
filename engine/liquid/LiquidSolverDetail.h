/*
 * Holds the 2D vector helpers, smoothing kernels and obstacle test the solver's sections build on,
 * and the body of the walk over particles near an obstacle. That walk reads the grid arrays, so
 * the grid must match the current particle indices when it runs. WideLanes becomes the four-wide
 * lanes where SSE2 is there, else the scalar ones.
 */
#pragma once
// Shared by the solver's sections (LiquidSolver*.cpp) and nothing else.
#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/liquid/LiquidSolver.h"
#include "engine/liquid/PairLanes.h"

namespace sip::solver_detail {

#ifdef SIP_LIQUID_SSE
using WideLanes = SseLanes;
#else
using WideLanes = ScalarLanes;
#endif

inline constexpr float kPi = 3.14159265358979f;

inline float Dot(glm::vec2 a, glm::vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float Length(glm::vec2 a) {
    return std::sqrt(Dot(a, a));
}

// Poly6 and the spiky gradient in 2D, as the position-based scheme uses them.
struct Kernels {
    // The constant factors are worked out once per radius, which must be above zero, so the pair
    // loops avoid std::pow.
    float h, h2, poly6, spiky;
    explicit Kernels(float radius)
        : h(radius),
          h2(radius * radius),
          poly6(4.0f / (kPi * std::pow(radius, 8.0f))),
          spiky(-30.0f / (kPi * std::pow(radius, 5.0f))) {}
    float Poly6(float r) const {
        if (r >= h) return 0.0f;
        float d = h2 - r * r;
        return poly6 * d * d * d;
    }
    // Derivative along r, so never positive: strongest at r = 0, fading to zero at h. The caller
    // supplies the direction.
    float SpikyGradient(float r) const {
        if (r >= h) return 0.0f;
        float d = h - r;
        return spiky * d * d;
    }
};

// Sums a kernel over the neighbours of one particle in a hexagonal lattice of `spacing`.
template <class F>
float LatticeSum(float spacing, float h, F kernel) {
    float sum = 0.0f;
    // With h = 0.2 and spacing 0.1 this is 3, so rows and columns run from -6 to 6; rows lie
    // closer than the spacing, hence the doubling.
    int reach = static_cast<int>(std::ceil(h / spacing)) + 1;
    for (int row = -reach * 2; row <= reach * 2; ++row)
        for (int col = -reach * 2; col <= reach * 2; ++col) {
            if (row == 0 && col == 0) continue;
            glm::vec2 p{(static_cast<float>(col) + 0.5f * static_cast<float>(row & 1)) * spacing,
                        static_cast<float>(row) * spacing * 0.8660254f};
            float r = Length(p);
            if (r < h) sum += kernel(r);
        }
    return sum;
}

// Strict test: a circle that just touches does not overlap. Polygon sides are moved out by r, so
// near a corner it also accepts points slightly farther away than r.
inline bool Overlaps(const LiquidObstacle& o, glm::vec2 p, float r) {
    if (p.x < o.lower.x - r || p.x > o.upper.x + r || p.y < o.lower.y - r || p.y > o.upper.y + r)
        return false;
    switch (o.kind) {
        case LiquidObstacle::Kind::Polygon:
            for (int k = 0; k < o.count; ++k)
                if (Dot(o.normals[k], p - o.points[k]) >= r) return false;
            return true;
        case LiquidObstacle::Kind::Circle: {
            glm::vec2 d = p - o.center;
            float R = o.radius + r;
            return Dot(d, d) < R * R;
        }
        case LiquidObstacle::Kind::Segment: {
            glm::vec2 ab = o.points[1] - o.points[0];
            float len2 = Dot(ab, ab);
            // A segment of no length counts as its first point, avoiding a division by zero.
            float t = len2 > 0.0f ? std::clamp(Dot(p - o.points[0], ab) / len2, 0.0f, 1.0f) : 0.0f;
            glm::vec2 d = p - (o.points[0] + ab * t);
            return Dot(d, d) < r * r;
        }
    }
    return false;
}

}  // namespace sip::solver_detail

namespace sip {

// Visits a superset: whole buckets, or every particle, with no distance check, so `visit` must
// test for itself. It must not call ForEachNear again, which would overwrite the shared scratch
// list being walked.
template <class Visit>
void LiquidSolver::ForEachNear(const LiquidObstacle& o, float reach, Visit visit) {
    size_t n = count();
    int x0, y0, x1, y1;
    Cell(o.lower - glm::vec2(reach), x0, y0);
    Cell(o.upper + glm::vec2(reach), x1, y1);
    if (dense_) {
        // Particles are found by the cell they were in when the grid was built, which lies in it.
        x0 = std::max(x0, gridX_);
        y0 = std::max(y0, gridY_);
        x1 = std::min(x1, gridX_ + gridW_ - 1);
        y1 = std::min(y1, gridY_ + gridH_ - 1);
        if (x0 > x1 || y0 > y1) return;
    }
    // Counted in double so a huge obstacle cannot overflow. With 100 particles, more than 400
    // cells makes the plain loop over all of them run instead.
    double cells = (double(x1) - x0 + 1) * (double(y1) - y0 + 1);
    if (cells > static_cast<double>(bucketCount_) || cells > 4.0 * static_cast<double>(n)) {
        for (uint32_t i = 0; i < n; ++i) visit(i);
        return;
    }
    std::vector<uint32_t>& buckets = scratchBuckets_;
    buckets.clear();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (int64_t b = Bucket(x, y); b >= 0) buckets.push_back(static_cast<uint32_t>(b));
    // Hashed cells can share a bucket; without removing repeats its particles would be visited
    // twice.
    std::sort(buckets.begin(), buckets.end());
    buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
    for (uint32_t b : buckets)
        for (uint32_t e = bucketStart_[b], end = bucketStart_[b + 1]; e < end; ++e) visit(sorted_[e]);
}

}  // namespace sip
