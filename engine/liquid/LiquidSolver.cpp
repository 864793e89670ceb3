#include "engine/liquid/LiquidSolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <type_traits>

#include "engine/liquid/PairLanes.h"

namespace sip {
namespace {

#ifdef SIP_LIQUID_SSE
using WideLanes = SseLanes;
#else
using WideLanes = ScalarLanes;
#endif

constexpr float kPi = 3.14159265358979f;

float Dot(glm::vec2 a, glm::vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}
float Length(glm::vec2 a) {
    return std::sqrt(Dot(a, a));
}

// Poly6 and the spiky gradient in 2D, as the position-based scheme uses them.
struct Kernels {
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

bool Overlaps(const LiquidObstacle& o, glm::vec2 p, float r) {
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
            float t = len2 > 0.0f ? std::clamp(Dot(p - o.points[0], ab) / len2, 0.0f, 1.0f) : 0.0f;
            glm::vec2 d = p - (o.points[0] + ab * t);
            return Dot(d, d) < r * r;
        }
    }
    return false;
}

}  // namespace

LiquidSolver::LiquidSolver(LiquidSettings settings) {
    SetSettings(settings);
}

void LiquidSolver::SetSettings(const LiquidSettings& settings) {
    settings_ = settings;
    settings_.spacing = std::max(settings_.spacing, 1e-3f);
    settings_.kernelScale = std::clamp(settings_.kernelScale, 1.2f, 4.0f);
    settings_.substeps = std::clamp(settings_.substeps, 1, 16);
    settings_.iterations = std::clamp(settings_.iterations, 1, 16);
    settings_.passes = std::clamp(settings_.passes, 1, 16);
    h_ = settings_.kernelRadius();
    float h = h_;
    restDensity_ = LatticeSum(settings_.spacing, h, [h](float r) {
        float w = 1.0f - r / h;
        return w * w;
    });
    // The solid's share, as a lattice of particles at rest filling the half-plane beyond the surface
    // (its first row half a spacing in), averaged over where along the surface the particle is.
    const float sp = settings_.spacing;
    for (int b = 0; b <= kWallBins; ++b) {
        float d = h * static_cast<float>(b) / kWallBins;
        float dens = 0, nearDens = 0, push = 0, nearPush = 0, normalMoment = 0, sideMoment = 0;
        const int phases = 8;
        for (int phase = 0; phase < phases; ++phase)
            for (int row = 0;; ++row) {
                float depth = d + 0.5f * sp + static_cast<float>(row) * sp * 0.8660254f;
                if (depth >= h) break;
                float shift = sp * (static_cast<float>(phase) / phases + 0.5f * static_cast<float>(row & 1));
                for (int col = -static_cast<int>(h / sp) - 2; col <= static_cast<int>(h / sp) + 2; ++col) {
                    float x = static_cast<float>(col) * sp + shift;
                    float q = std::sqrt(x * x + depth * depth);
                    if (q >= h) continue;
                    float w = 1.0f - q / h;
                    dens += w * w;
                    nearDens += w * w * w;
                    push += w * depth / q;
                    nearPush += w * w * depth / q;
                    normalMoment += w * depth * depth / q;
                    sideMoment += w * x * x / q;
                }
            }
        wall_.density[b] = dens / phases;
        wall_.nearDensity[b] = nearDens / phases;
        wall_.push[b] = push / phases;
        wall_.nearPush[b] = nearPush / phases;
        wall_.normalMoment[b] = normalMoment / phases;
        wall_.sideMoment[b] = sideMoment / phases;
    }
    gradientSum_ = LatticeSum(settings_.spacing, h, [h](float r) { return (1.0f - r / h) * r; });
    Kernels kernels(h);
    pbfRest_ =
        kernels.Poly6(0.0f) + LatticeSum(settings_.spacing, h, [&](float r) { return kernels.Poly6(r); });
}

// ---- owners and particles -----------------------------------------------------------------------

int LiquidSolver::AddOwner(float density) {
    for (size_t i = 0; i < owners_.size(); ++i)
        if (!owners_[i].used) {
            owners_[i] = Owner{0, density, true};
            return static_cast<int>(i);
        }
    owners_.push_back(Owner{0, density, true});
    return static_cast<int>(owners_.size() - 1);
}

void LiquidSolver::RemoveOwner(int owner) {
    if (owner < 0 || owner >= static_cast<int>(owners_.size())) return;
    RemoveAll(owner);
    owners_[owner].used = false;
}

int LiquidSolver::liveCount(int owner) const {
    return owner >= 0 && owner < static_cast<int>(owners_.size()) ? owners_[owner].live : 0;
}

void LiquidSolver::Reserve(size_t n) {
    position_.reserve(n);
    previous_.reserve(n);
    velocity_.reserve(n);
    color_.reserve(n);
    radius_.reserve(n);
    owner_.reserve(n);
    layer_.reserve(n);
    flags_.reserve(n);
    triggers_.reserve(n);
    touching_.reserve(n);
}

uint32_t LiquidSolver::Add(int owner, glm::vec2 position, glm::vec2 velocity, Color color, float radius,
                           int layer) {
    if (owner >= 0 && owner < static_cast<int>(owners_.size())) ++owners_[owner].live;
    position_.push_back(position);
    previous_.push_back(position);
    velocity_.push_back(velocity);
    color_.push_back(PackedColor::From(color));
    radius_.push_back(radius);
    owner_.push_back(static_cast<int16_t>(owner));
    layer_.push_back(static_cast<uint8_t>(std::clamp(layer, 0, 31)));
    flags_.push_back(0);
    triggers_.push_back(0);
    touching_.push_back(0);
    return static_cast<uint32_t>(position_.size() - 1);
}

void LiquidSolver::Remove(uint32_t i) {
    if (i >= count() || !alive(i)) return;
    int o = owner_[i];
    if (o >= 0 && o < static_cast<int>(owners_.size())) --owners_[o].live;
    if (defer_ > 0) {
        flags_[i] |= kDead;
        anyDead_ = true;
        return;
    }
    Erase(i);
}

void LiquidSolver::Erase(uint32_t i) {
    gridValid_ = false;  // the last particle takes the gap: the grid's indices no longer hold
    size_t last = position_.size() - 1;
    if (i != last) {
        position_[i] = position_[last];
        previous_[i] = previous_[last];
        velocity_[i] = velocity_[last];
        color_[i] = color_[last];
        radius_[i] = radius_[last];
        owner_[i] = owner_[last];
        layer_[i] = layer_[last];
        flags_[i] = flags_[last];
        triggers_[i] = triggers_[last];
        touching_[i] = touching_[last];
    }
    position_.pop_back();
    previous_.pop_back();
    velocity_.pop_back();
    color_.pop_back();
    radius_.pop_back();
    owner_.pop_back();
    layer_.pop_back();
    flags_.pop_back();
    triggers_.pop_back();
    touching_.pop_back();
}

void LiquidSolver::RemoveAll(int owner) {
    for (uint32_t i = static_cast<uint32_t>(count()); i-- > 0;)
        if (owner_[i] == owner) Remove(i);
}

void LiquidSolver::EndDefer() {
    if (defer_ > 0) --defer_;
    if (defer_ > 0 || !anyDead_) return;
    anyDead_ = false;
    for (uint32_t i = static_cast<uint32_t>(count()); i-- > 0;)
        if (flags_[i] & kDead) Erase(i);
}

bool LiquidSolver::AnyWithin(glm::vec2 point, float distance) const {
    float d2 = distance * distance;
    auto near = [&](size_t i) {
        glm::vec2 d = position_[i] - point;
        return Dot(d, d) < d2 && alive(static_cast<uint32_t>(i));
    };
    size_t n = position_.size();
    if (!gridValid_ || gridCount_ > n) {
        for (size_t i = 0; i < n; ++i)
            if (near(i)) return true;
        return false;
    }
    // The grid of the last substep, with room for how far a particle moved since it was built;
    // particles added since are looked at one by one.
    for (size_t i = gridCount_; i < n; ++i)
        if (near(i)) return true;
    float reach = distance + h_;
    int x0, y0, x1, y1;
    Cell(point - glm::vec2(reach), x0, y0);
    Cell(point + glm::vec2(reach), x1, y1);
    if (dense_) {
        x0 = std::max(x0, gridX_);
        y0 = std::max(y0, gridY_);
        x1 = std::min(x1, gridX_ + gridW_ - 1);
        y1 = std::min(y1, gridY_ + gridH_ - 1);
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int64_t b = Bucket(x, y);
            if (b < 0) continue;
            for (uint32_t e = bucketStart_[b], end = bucketStart_[b + 1]; e < end; ++e)
                if (near(sorted_[e])) return true;
        }
    return false;
}

void LiquidSolver::SetPosition(uint32_t i, glm::vec2 p) {
    if (i < count()) position_[i] = previous_[i] = p;
}

void LiquidSolver::SetVelocity(uint32_t i, glm::vec2 v) {
    if (i < count()) velocity_[i] = v;
}

float LiquidSolver::ParticleMass(uint32_t i) const {
    int o = owner_[i];
    float density = o >= 0 && o < static_cast<int>(owners_.size()) ? owners_[o].density : 1.0f;
    // The area one particle fills at rest in a hexagonal packing.
    return density * settings_.spacing * settings_.spacing * 0.8660254f;
}

size_t LiquidSolver::bytesHeld() const {
    auto bytes = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
    return bytes(position_) + bytes(previous_) + bytes(velocity_) + bytes(color_) + bytes(radius_) +
           bytes(owner_) + bytes(layer_) + bytes(flags_) + bytes(triggers_) + bytes(touching_) +
           bytes(densities_) + bytes(delta_) + bytes(sorted_) + bytes(bucketStart_) + bytes(pairJ_) +
           bytes(pairR_) + bytes(groups_) + bytes(scratchBuckets_) + bytes(wallPairs_) + bytes(strips_) +
           bytes(scratchNearest_) + bytes(depth_);
}

void LiquidSolver::ClearTriggerSlot(int slot) {
    if (slot < 0 || slot > 31) return;
    uint32_t keep = ~(1u << slot);
    for (uint32_t& m : triggers_) m &= keep;
}

// ---- grid -----------------------------------------------------------------------------------------

void LiquidSolver::Cell(glm::vec2 p, int& cx, int& cy) const {
    cx = static_cast<int>(std::floor(p.x / h_));
    cy = static_cast<int>(std::floor(p.y / h_));
}

int64_t LiquidSolver::Bucket(int cx, int cy) const {
    if (dense_) {
        if (cx < gridX_ || cy < gridY_ || cx >= gridX_ + gridW_ || cy >= gridY_ + gridH_) return -1;
        return int64_t(cy - gridY_) * gridW_ + (cx - gridX_);
    }
    uint32_t k = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
    return k & bucketMask_;
}

void LiquidSolver::BuildGrid() {
    size_t n = count();
    // A dense grid over the particles' box while it is small (the usual case: a cup), else a hash
    // of the cells, so a few drops far away cost nothing.
    glm::vec2 lo = position_[0], hi = position_[0];
    for (const glm::vec2& p : position_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    int x0, y0, x1, y1;
    Cell(lo, x0, y0);
    Cell(hi, x1, y1);
    double cells = (double(x1) - x0 + 1) * (double(y1) - y0 + 1);
    uint32_t buckets;
    dense_ = cells <= 4.0 * double(n) + 4096.0;
    if (dense_) {
        gridX_ = x0;
        gridY_ = y0;
        gridW_ = x1 - x0 + 1;
        gridH_ = y1 - y0 + 1;
        buckets = static_cast<uint32_t>(gridW_ * gridH_);
    } else {
        buckets = 64;
        while (buckets < 2 * n) buckets *= 2;
        bucketMask_ = buckets - 1;
    }
    bucketCount_ = buckets;
    gridCount_ = n;
    gridValid_ = true;
    // Counted one place ahead, so that filling moves each start on to its bucket's end, which is
    // the next bucket's start: no second array of fill positions. Filling in index order keeps each
    // bucket in index order.
    bucketStart_.assign(buckets + 2, 0);
    sorted_.resize(n);
    // Each particle's bucket is kept in the displacements, free until the relaxation.
    delta_.resize(n);
    auto* kept = reinterpret_cast<unsigned char*>(delta_.data());
    auto keep = [&](size_t i, int cx, int cy) {
        uint32_t b = static_cast<uint32_t>(Bucket(cx, cy));
        std::memcpy(kept + i * sizeof(b), &b, sizeof(b));
        ++bucketStart_[b + 2];
    };
    size_t i = 0;
#ifdef SIP_LIQUID_SSE
    if (dense_) {
        // Four cells at a time, by the same division and floor as Cell (a dense grid's cells fit
        // an int).
        const __m128 h = _mm_set1_ps(h_);
        auto floorOf = [](__m128 q) {
            __m128i t = _mm_cvttps_epi32(q);
            // Truncation rounded the negative ones up: one less where it did.
            return _mm_add_epi32(t, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), q)));
        };
        alignas(16) int32_t cx[4], cy[4];
        for (; i + 4 <= n; i += 4) {
            __m128 a = _mm_loadu_ps(&position_[i].x), b = _mm_loadu_ps(&position_[i + 2].x);
            _mm_store_si128(reinterpret_cast<__m128i*>(cx),
                            floorOf(_mm_div_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), h)));
            _mm_store_si128(reinterpret_cast<__m128i*>(cy),
                            floorOf(_mm_div_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)), h)));
            for (int k = 0; k < 4; ++k) keep(i + k, cx[k], cy[k]);
        }
    }
#endif
    for (; i < n; ++i) {
        int cx, cy;
        Cell(position_[i], cx, cy);
        keep(i, cx, cy);
    }
    for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 2] += bucketStart_[b + 1];
    for (size_t k = 0; k < n; ++k) {
        uint32_t b;
        std::memcpy(&b, kept + k * sizeof(b), sizeof(b));
        sorted_[bucketStart_[b + 1]++] = static_cast<uint32_t>(k);
    }
}

void LiquidSolver::Reorder() {
    // Particles stored in grid order: neighbours sit close in memory for the rest of the step.
    BuildGrid();
    size_t n = count();
    // The relaxation's displacements are free until it runs: they hold each array while it moves.
    delta_.resize(n);
    auto permute = [&](auto& v) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        static_assert(sizeof(T) <= sizeof(glm::vec2) && std::is_trivially_copyable_v<T>);
        auto* out = reinterpret_cast<unsigned char*>(delta_.data());
        for (size_t k = 0; k < n; ++k) std::memcpy(out + k * sizeof(T), &v[sorted_[k]], sizeof(T));
        std::memcpy(v.data(), out, n * sizeof(T));
    };
    permute(position_);
    permute(previous_);
    permute(velocity_);
    permute(color_);
    permute(radius_);
    permute(owner_);
    permute(layer_);
    permute(flags_);
    permute(triggers_);
    permute(touching_);
    gridValid_ = false;  // built for the old order
}

template <class Lanes>
void LiquidSolver::FindPairs() {
    // Every candidate is written and kept only when close enough: no branch to mispredict.
    const float h2 = h_ * h_;
    size_t n = count();
    size_t used = 0;
    uint32_t* out = pairJ_.data();
    auto room = [&](size_t more) {
        if (used + more + kPairPadding <= pairJ_.size()) return;
        // Grown by an eighth, not doubled: the pairs are most of the solver's memory.
        size_t size = used + more + kPairPadding + used / 8 + 1024;
        pairJ_.reserve(size);
        pairJ_.resize(size);
        out = pairJ_.data();
        pairR_.clear();  // written before it is read: nothing to keep
        pairR_.reserve(size);
        pairR_.resize(size);
    };
    auto finish = [&] {
        room(0);
        std::fill_n(out + used, kPairPadding, 0u);
        pairCount_ = used;
    };
    groups_.clear();
    groups_.reserve(n);
    auto test = [&](uint32_t i, uint32_t j) {
        glm::vec2 d = position_[j] - position_[i];
        float r2 = d.x * d.x + d.y * d.y;
        out[used] = j;
        used += r2 < h2 ? 1 : 0;
    };
    auto close = [&](uint32_t i, size_t begin) {
        if (used > begin) groups_.push_back(Group{i, static_cast<uint32_t>(used)});
    };
    if (dense_) {
        // Each pair once: the particle's own cell after it and the cell after that, then the three
        // cells of the row above. Both runs of cells lie side by side in the grid's order, so with
        // the positions copied into that order (into the displacements, free until the relaxation)
        // the candidates are read one after the other, a few at a time.
        using V = typename Lanes::V;
        constexpr uint32_t kWidth = Lanes::kWidth;
        const V reach2 = Lanes::Splat(h2);
        delta_.resize(n);
        glm::vec2* inOrder = delta_.data();
        for (size_t k = 0; k < n; ++k) inOrder[k] = position_[sorted_[k]];
        const uint32_t* start = bucketStart_.data();
        for (int cy = 0; cy < gridH_; ++cy)
            for (int cx = 0; cx < gridW_; ++cx) {
                uint32_t c = static_cast<uint32_t>(cy * gridW_ + cx);
                uint32_t begin = start[c], end = start[c + 1];
                if (begin == end) continue;
                uint32_t sameEnd = cx + 1 < gridW_ ? start[c + 2] : end;
                uint32_t aboveBegin = 0, aboveEnd = 0;
                if (cy + 1 < gridH_) {
                    uint32_t o = c + static_cast<uint32_t>(gridW_);
                    aboveBegin = start[cx > 0 ? o - 1 : o];
                    aboveEnd = start[(cx + 1 < gridW_ ? o + 1 : o) + 1];
                }
                room(size_t(sameEnd - begin + aboveEnd - aboveBegin) * (end - begin));
                for (uint32_t a = begin; a < end; ++a) {
                    const uint32_t i = sorted_[a];
                    const V px = Lanes::Splat(inOrder[a].x), py = Lanes::Splat(inOrder[a].y);
                    auto scan = [&](uint32_t b, uint32_t e) {
                        // The last few lanes may look past e, never past the particles.
                        for (; b + kWidth <= n && b < e; b += kWidth) {
                            V x, y;
                            Lanes::LoadRun(inOrder + b, x, y);
                            V dx = x - px, dy = y - py;
                            unsigned near = Lanes::LessBits(dx * dx + dy * dy, reach2);
                            if (e - b < kWidth) near &= (1u << (e - b)) - 1u;
                            for (uint32_t k = 0; k < kWidth; ++k) {
                                out[used] = sorted_[b + k];
                                used += (near >> k) & 1u;
                            }
                        }
                        for (; b < e; ++b) test(i, sorted_[b]);
                    };
                    size_t first = used;
                    scan(a + 1, sameEnd);
                    scan(aboveBegin, aboveEnd);
                    close(i, first);
                }
            }
        finish();
        return;
    }
    for (size_t k = 0; k < n; ++k) {
        uint32_t i = sorted_[k];
        int cx, cy;
        Cell(position_[i], cx, cy);
        uint32_t seen[9];
        int seenCount = 0;
        size_t first = used;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                uint32_t b = static_cast<uint32_t>(Bucket(cx + dx, cy + dy));
                bool dup = false;
                for (int s = 0; s < seenCount; ++s) dup = dup || seen[s] == b;
                if (dup) continue;
                seen[seenCount++] = b;
                room(bucketStart_[b + 1] - bucketStart_[b]);
                for (uint32_t e = bucketStart_[b], end = bucketStart_[b + 1]; e < end; ++e)
                    if (uint32_t j = sorted_[e]; j > i) test(i, j);
            }
        close(i, first);
    }
    finish();
}

// ---- the step -------------------------------------------------------------------------------------

void LiquidSolver::Step(float dt, glm::vec2 gravity, std::span<LiquidObstacle> obstacles) {
    contacts_.clear();
    crossings_.clear();
    for (LiquidObstacle& o : obstacles) {
        o.impulse = {0.0f, 0.0f};
        o.angularImpulse = 0.0f;
    }
    if (count() == 0 || !(dt > 0.0f)) return;
    // A step's own arrays take the room the drops' arrays have, or they would grow by half again
    // as drops come in.
    const size_t room = position_.capacity();
    densities_.reserve(room);
    delta_.reserve(room);
    sorted_.reserve(room);
    depth_.reserve(room);
    int n = settings_.substeps;
    float sub = dt / static_cast<float>(n);
    Reorder();
    for (int s = 0; s < n; ++s) Substep(sub, gravity, obstacles, s == n - 1);
    for (LiquidObstacle& o : obstacles)
        if (o.dynamic && !o.trigger && o.bodyMass > 0.0f) Float(o, dt, gravity);
    UpdateTriggers(obstacles);
}

void LiquidSolver::Float(LiquidObstacle& o, float dt, glm::vec2 gravity) {
    // A body in the liquid is carried as Archimedes says, not by the drops' pushes: a resting
    // particle liquid holds small stresses like a soft solid, which would hold a topping
    // anywhere in it. The surface beside the body (the highest drop half a kernel radius to two
    // off its sides, up to a kernel radius over its top) says how deep it is in; samples of its shape
    // below that level are the liquid it displaces. Drag pulls it towards the mean motion of
    // the drops around it, so a stream or a slosh carries it along.
    float g = Length(gravity);
    if (!(g > 0.0f)) return;
    glm::vec2 up = -gravity / g, across{up.y, -up.x};
    glm::vec2 corners[LiquidObstacle::kMaxPoints];
    int corner = 0;
    if (o.kind == LiquidObstacle::Kind::Circle) {
        corners[corner++] = o.center + across * o.radius;
        corners[corner++] = o.center - across * o.radius;
        corners[corner++] = o.center + up * o.radius;
        corners[corner++] = o.center - up * o.radius;
    } else {
        for (int k = 0; k < o.count; ++k) corners[corner++] = o.points[k];
    }
    float a0 = 1e30f, a1 = -1e30f, u0 = 1e30f, u1 = -1e30f;
    for (int k = 0; k < corner; ++k) {
        float a = Dot(corners[k], across), u = Dot(corners[k], up);
        a0 = std::min(a0, a);
        a1 = std::max(a1, a);
        u0 = std::min(u0, u);
        u1 = std::max(u1, u);
    }
    const float h = h_;
    float level = -1e30f, densitySum = 0.0f;
    glm::vec2 flow{0.0f};
    int around = 0, beside = 0;
    ForEachNear(o, 2.0f * h, [&](uint32_t i) {
        if (!((o.layers >> layer_[i]) & 1u) || !alive(i)) return;  // a liquid it ignores holds nothing up
        glm::vec2 p = position_[i];
        float a = Dot(p, across), u = Dot(p, up);
        if (a < a0 - 2.0f * h || a > a1 + 2.0f * h || u > u1 + h || u < u0 - h) return;
        // Only the liquid a little way beside the body tells the level: drops it lifts on its top
        // or drags along its sides do not.
        if (a < a0 - 0.5f * h || a > a1 + 0.5f * h) level = std::max(level, u);
        if (a < a0 - h || a > a1 + h) return;
        // The flow is read beside the body: drops on its top or under it move as it pushes them.
        if (a < a0 || a > a1) {
            flow += velocity_[i];
            ++beside;
        }
        int owner = owner_[i];
        densitySum += owner >= 0 && owner < static_cast<int>(owners_.size()) ? owners_[owner].density : 1.0f;
        ++around;
    });
    if (around == 0 || level <= u0) return;
    // Samples of the shape, and the share below the level.
    constexpr int kSamples = 8;
    glm::vec2 lo = o.lower, size = o.upper - o.lower;
    int inside = 0, under = 0;
    glm::vec2 centroid{0.0f};
    for (int y = 0; y < kSamples; ++y)
        for (int x = 0; x < kSamples; ++x) {
            glm::vec2 q = lo + size * glm::vec2((x + 0.5f) / kSamples, (y + 0.5f) / kSamples);
            if (!Overlaps(o, q, 0.0f)) continue;
            ++inside;
            if (Dot(q, up) < level) {
                ++under;
                centroid += q;
            }
        }
    if (inside == 0 || under == 0) return;
    centroid /= static_cast<float>(under);
    float density = densitySum / static_cast<float>(around);
    float submerged = o.area * static_cast<float>(under) / static_cast<float>(inside);
    glm::vec2 lift = up * (density * submerged * g * dt);
    // Drag, at most half the body's motion relative to the liquid per step so it never overshoots.
    if (beside > 0) flow /= static_cast<float>(beside);
    float share = std::min(kDrag * density * submerged * dt / o.bodyMass, 0.5f);
    glm::vec2 slip = o.VelocityAt(centroid) - flow;
    glm::vec2 drag = -slip * (share * o.bodyMass);
    o.impulse += lift + drag;
    o.angularImpulse += Cross(centroid - o.bodyCenter, lift) - share * o.bodyInertia * o.bodyAngularVelocity;
}

void LiquidSolver::Substep(float dt, glm::vec2 gravity, std::span<LiquidObstacle> obstacles, bool last) {
    size_t n = count();
    const float maxSpeed = settings_.maxSpeed;
    FindSurface(gravity, obstacles);
    const float g = Length(gravity);
    if (depthsFound_) {
        // The pressure per unit of depth whose pushes, over all the passes, move a drop at rest
        // spacing up by as much as gravity moves it down in one substep: a pair moves its drops by
        // k/4 (p_i + p_j) w, which for a pressure growing along gravity sums to k/8 times the
        // gradient times the lattice's sum of w r.
        const float k = settings_.stiffness * h_;
        depthGain_ = settings_.depthPressure * 8.0f * g * dt * dt /
                     std::max(k * static_cast<float>(settings_.passes) * gradientSum_, 1e-12f);
        depth_.resize(n);
        // A drop's pressure depth never passes the deepest reach.
        depthStep_ = std::max(1.1f * settings_.pressureDepth, h_) / 65535.0f;
    }
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 v = velocity_[i];
        if (depthsFound_) {
            Depth d = DepthAt(static_cast<uint32_t>(i));
            // A drop under a body lies in a gap it has no room in: the pressure would only make
            // it fight the body and the floor for it.
            if (flags_[i] & kUnderBody) d = Depth{};
            float lift = std::clamp((d.depth - d.reach) / h_ + 0.5f, 0.0f, 1.0f);
            depth_[i] = {static_cast<uint16_t>(
                             std::lround(std::min(std::min(d.depth, d.reach) / depthStep_, 65535.0f))),
                         static_cast<uint16_t>(std::lround(lift * 65535.0f))};
            // Below the pairs' reach of the pressure the drop is held up directly.
            v += up_ * (lift * settings_.depthPressure * g * dt);
            // A sloshing surface rises and falls: that motion dies away.
            if (d.depth > 0.0f) v -= up_ * (Dot(v, up_) * std::min(settings_.riseDamping * dt, 1.0f));
        }
        v += gravity * dt;
        float s2 = Dot(v, v);
        if (s2 > maxSpeed * maxSpeed) v *= maxSpeed / std::sqrt(s2);
        velocity_[i] = v;
        previous_[i] = position_[i];
        position_[i] += v * dt;
    }
    BuildGrid();
    if (plainPairLoops_)
        FindPairs<ScalarLanes>();
    else
        FindPairs<WideLanes>();
    if (settings_.method == LiquidSettings::Method::PositionBased)
        RelaxPositionBased();
    else
        RelaxDoubleDensity(obstacles);
    MarkGrounded(obstacles);
    Collide(dt, obstacles);
    float inv = 1.0f / dt;
    float rest2 = settings_.restSpeed * settings_.restSpeed;
    const float keep = 1.0f / (1.0f + settings_.damping * dt);
    for (size_t i = 0; i < n; ++i) velocity_[i] = (position_[i] - previous_[i]) * (inv * keep);
    Viscosity(dt);
    if (last && rest2 > 0.0f)
        for (size_t i = 0; i < n; ++i)
            if (Dot(velocity_[i], velocity_[i]) < rest2) velocity_[i] = {0.0f, 0.0f};
}

// ---- the weight as pressure -------------------------------------------------------------------------

void LiquidSolver::FindSurface(glm::vec2 gravity, std::span<const LiquidObstacle> obstacles) {
    depthsFound_ = false;
    const size_t n = count();
    const float g = Length(gravity);
    if (settings_.weight != LiquidSettings::Weight::Hydrostatic ||
        settings_.method != LiquidSettings::Method::DoubleDensity || !(g > 0.0f) || n == 0)
        return;
    up_ = -gravity / g;
    across_ = {up_.y, -up_.x};
    const float inv = 1.0f / h_;
    float a0 = 1e30f, a1 = -1e30f, u0 = 1e30f, u1 = -1e30f;
    for (const glm::vec2& p : position_) {
        float a = Dot(p, across_), u = Dot(p, up_);
        a0 = std::min(a0, a);
        a1 = std::max(a1, a);
        u0 = std::min(u0, u);
        u1 = std::max(u1, u);
    }
    const int strips = static_cast<int>((a1 - a0) * inv) + 1, levels = static_cast<int>((u1 - u0) * inv) + 1;
    // Drops scattered far apart: the relaxation alone carries them, as it carries a shallow liquid.
    if (double(strips) * double(levels) > 4.0 * double(n) + 4096.0) return;
    supportA0_ = a0;
    supportU0_ = u0;
    auto place = [&](glm::vec2 p, int& k, int& c) {
        k = std::clamp(static_cast<int>((Dot(p, across_) - a0) * inv), 0, strips - 1);
        c = std::clamp(static_cast<int>((Dot(p, up_) - u0) * inv), 0, levels - 1);
    };
    // A strip's cells lie side by side, bottom first.
    // The cells live in the displacements, free until the grid is built.
    const size_t cellCount = size_t(strips) * size_t(levels);
    delta_.resize(std::max(n, (cellCount + sizeof(glm::vec2) - 1) / sizeof(glm::vec2)));
    uint8_t* const supportCells = reinterpret_cast<uint8_t*>(delta_.data());
    std::memset(supportCells, 0, cellCount);
    for (size_t i = 0; i < n; ++i) {
        if (!alive(static_cast<uint32_t>(i))) continue;
        int k, c;
        place(position_[i], k, c);
        uint8_t& cell = supportCells[size_t(k) * levels + c];
        uint8_t drops = static_cast<uint8_t>(std::min(cell & kCellDrops, kCellDrops - 1) + 1);
        cell = static_cast<uint8_t>((cell & kCellGrounded) | drops |
                                    ((flags_[i] & kGrounded) ? kCellGrounded : 0));
    }
    // Well filled: at least 40% of the drops a cell holds at rest spacing.
    const float atRest = h_ * h_ / (0.8660254f * settings_.spacing * settings_.spacing);
    const int filled = std::max(1, static_cast<int>(std::lround(0.4f * atRest)));
    // A body under liquid counts as liquid holding up what lies on it (resting on a fixed solid
    // when one lies just under it): the pressure above, beside and under it is then the one
    // field of the surface, so a topping neither stirs the liquid around it nor gets thrown out
    // by it. Where a body stands out of the liquid (a straw) its cells stay empty, or the liquid
    // clinging to it would count as a surface.
    for (const LiquidObstacle& o : obstacles) {
        if (o.trigger || !o.dynamic) continue;
        float b0 = 1e30f, b1 = -1e30f, v0 = 1e30f, v1 = -1e30f;
        for (glm::vec2 q :
             {o.lower, o.upper, glm::vec2(o.lower.x, o.upper.y), glm::vec2(o.upper.x, o.lower.y)}) {
            b0 = std::min(b0, Dot(q, across_));
            b1 = std::max(b1, Dot(q, across_));
            v0 = std::min(v0, Dot(q, up_));
            v1 = std::max(v1, Dot(q, up_));
        }
        const int k0 = std::max(static_cast<int>(std::floor((b0 - a0) * inv)), 0);
        const int k1 = std::min(static_cast<int>(std::floor((b1 - a0) * inv)), strips - 1);
        const int c0 = std::max(static_cast<int>(std::floor((v0 - u0) * inv)), 0);
        const int c1 = std::min(static_cast<int>(std::floor((v1 - u0) * inv)), levels - 1);
        auto centre = [&](int k, int c) {
            return across_ * (a0 + (static_cast<float>(k) + 0.5f) * h_) +
                   up_ * (u0 + (static_cast<float>(c) + 0.5f) * h_);
        };
        for (int k = k0; k <= k1; ++k) {
            uint8_t* cells = &supportCells[size_t(k) * levels];
            int lo = -1, hi = -1;
            for (int c = c0; c <= c1; ++c)
                if (Overlaps(o, centre(k, c), 0.0f)) {
                    if (lo < 0) lo = c;
                    hi = c;
                }
            if (lo < 0 || hi + 1 >= levels || (cells[hi + 1] & kCellDrops) < filled) continue;
            bool resting = lo > 0 && (cells[lo - 1] & kCellGrounded);
            for (const LiquidObstacle& solid : obstacles)
                resting = resting || (lo > 0 && !solid.dynamic && !solid.trigger &&
                                      Overlaps(solid, centre(k, lo - 1), 0.5f * h_));
            for (int c = lo; c <= hi; ++c)
                cells[c] = static_cast<uint8_t>((cells[c] & kCellGrounded) | (resting ? kCellGrounded : 0) |
                                                std::max(cells[c] & kCellDrops, filled));
        }
    }
    strips_.assign(size_t(strips), Strip{});
    for (int k = 0; k < strips; ++k) {
        const uint8_t* cells = &supportCells[size_t(k) * levels];
        for (int c = 0; c < levels;) {
            if ((cells[c] & kCellDrops) < filled) {
                ++c;
                continue;
            }
            int start = c;
            bool grounded = start > 0 && (cells[start - 1] & kCellGrounded);
            for (; c < levels && (cells[c] & kCellDrops) >= filled; ++c)
                grounded = grounded || (cells[c] & kCellGrounded);
            if (!grounded) continue;  // liquid in the air, or above an air pocket: it falls
            // The cells just below and above the run hold its bottom and surface drops.
            strips_[size_t(k)].lo = start - 1;
            strips_[size_t(k)].hi = c;
            break;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (!alive(static_cast<uint32_t>(i))) continue;
        int k, c;
        place(position_[i], k, c);
        Strip& s = strips_[size_t(k)];
        if (c < s.lo || c > s.hi) continue;
        float u = Dot(position_[i], up_);
        s.top = std::max(s.top, u);
        if (flags_[i] & kCapped) s.capped = std::max(s.capped, u);
    }
    // A run of a body's cells alone, without a drop in it, holds no liquid.
    for (Strip& s : strips_)
        if (s.top < -1e29f) s = Strip{};
    // Under a solid (an overhanging wall, a floating body) the run ends against it, not at a free
    // surface: the pressure there is the free surface's beside it, so it takes the nearest free
    // surface's height.
    auto free = [&](int k) {
        return StripHolds(k) && strips_[size_t(k)].capped < strips_[size_t(k)].top - 0.5f * h_;
    };
    // Two sweeps: the nearest free surface on the left, then on the right (the nearer one wins,
    // the higher on a tie).
    std::vector<int>& nearest = scratchNearest_;
    nearest.assign(size_t(strips), -1);
    for (int k = 0, last = -1; k < strips; ++k) {
        if (free(k)) last = k;
        nearest[size_t(k)] = last;
    }
    for (int k = strips - 1, last = -1; k >= 0; --k) {
        if (free(k)) last = k;
        int left = nearest[size_t(k)];
        if (last < 0) continue;
        if (left < 0 || last - k < k - left ||
            (last - k == k - left && strips_[size_t(last)].top > strips_[size_t(left)].top))
            nearest[size_t(k)] = last;
    }
    // Free strips keep their tops, so the order of this does not matter.
    for (int k = 0; k < strips; ++k)
        if (StripHolds(k) && !free(k) && nearest[size_t(k)] >= 0)
            strips_[size_t(k)].top =
                std::max(strips_[size_t(nearest[size_t(k)])].top, strips_[size_t(k)].top);
    // A drop by a side wall stands a little lower than the rest (the meniscus): the edge of the
    // liquid takes the height beside it, so that dip does not push the liquid into the wall.
    for (int k = 0; k < strips; ++k) {
        if (!StripHolds(k)) continue;
        if (!StripHolds(k - 1) && StripHolds(k + 1))
            strips_[size_t(k)].top = std::max(strips_[size_t(k)].top, strips_[size_t(k + 1)].top);
        if (!StripHolds(k + 1) && StripHolds(k - 1))
            strips_[size_t(k)].top = std::max(strips_[size_t(k)].top, strips_[size_t(k - 1)].top);
    }
    double sum = 0.0;
    int holding = 0;
    for (int k = 0; k < strips; ++k)
        if (StripHolds(k)) {
            sum += strips_[size_t(k)].top;
            ++holding;
        }
    meanTop_ = holding > 0 ? static_cast<float>(sum / holding) : 0.0f;
    depthsFound_ = true;
}

LiquidSolver::Depth LiquidSolver::DepthAt(uint32_t i) const {
    Depth d;
    const float inv = 1.0f / h_;
    const int strips = static_cast<int>(strips_.size());
    glm::vec2 p = position_[i];
    float a = Dot(p, across_), u = Dot(p, up_);
    float x = (a - supportA0_) * inv;
    int k = std::clamp(static_cast<int>(x), 0, strips - 1);
    int c = static_cast<int>(std::floor((u - supportU0_) * inv));
    const Strip& s = strips_[size_t(k)];
    if (c < s.lo || c > s.hi) return d;
    // Between the centres of its strip and the nearer neighbour, if that one holds liquid too.
    float top = s.top;
    float f = x - static_cast<float>(k) - 0.5f;
    int m = f < 0.0f ? k - 1 : k + 1;
    if (StripHolds(m)) top += (strips_[size_t(m)].top - top) * std::min(std::abs(f), 0.5f);
    d.depth = std::max(top - u, 0.0f);
    // The pressure grows with depth down to the same level under every surface, so under a
    // sloped one it still pushes sideways there, but never grows much beyond the reach.
    const float reach = settings_.pressureDepth;
    d.reach = std::clamp(top - (meanTop_ - reach), 0.5f * reach, 1.1f * reach);
    return d;
}

void LiquidSolver::MarkGrounded(std::span<const LiquidObstacle> obstacles) {
    if (settings_.weight != LiquidSettings::Weight::Hydrostatic ||
        settings_.method != LiquidSettings::Method::DoubleDensity)
        return;
    for (uint8_t& f : flags_) f &= static_cast<uint8_t>(~(kGrounded | kCapped | kUnderBody));
    // A solid under the drop (a floor, the lower wall of a tilted cup) holds up the liquid above it.
    for (const WallPair& w : wallPairs_)
        if (w.distance < 0.5f * h_) {
            float facing = Dot(w.normal, up_);
            // A body floats or sinks as it likes: it does not hold the liquid up.
            if (facing > 0.25f && !obstacles[w.obstacle].dynamic) flags_[w.particle] |= kGrounded;
            if (facing < -0.25f) flags_[w.particle] |= kCapped;
            if (facing < -0.25f && obstacles[w.obstacle].dynamic) flags_[w.particle] |= kUnderBody;
        }
}

// Pairs come grouped by their first particle, so its sums stay in registers until the group ends:
// the loops then carry no chain of stores and reloads through one particle.
void LiquidSolver::RelaxDoubleDensity(std::span<LiquidObstacle> obstacles) {
    for (int pass = 0; pass < settings_.passes; ++pass) RelaxPass(obstacles);
}

template <class Lanes>
void LiquidSolver::SumDensities() {
    using V = typename Lanes::V;
    constexpr uint32_t kWidth = Lanes::kWidth;
    const V invH = Lanes::Splat(1.0f / h_), one = Lanes::Splat(1.0f), zero = Lanes::Splat(0.0f);
    const V tiny = Lanes::Splat(1e-12f);
    const glm::vec2* position = position_.data();
    glm::vec2* densities = densities_.data();
    const uint32_t* js = pairJ_.data();
    float* rs = pairR_.data();
    uint32_t a = 0;
    for (const Group& g : groups_) {
        const V px = Lanes::Splat(position[g.i].x), py = Lanes::Splat(position[g.i].y);
        typename Lanes::Sums sums = Lanes::NoSums();  // density and near density
        for (; a < g.end; a += kWidth) {
            V x, y;
            Lanes::Gather(position, js + a, x, y);
            V dx = x - px, dy = y - py;
            V r2 = Lanes::Max(dx * dx + dy * dy, tiny);
            V inv = Lanes::InvSqrt(r2);
            Lanes::Store(rs + a, inv);  // kept for the pressure loop, which reads the same positions
            V w = Lanes::Keep(Lanes::Max(one - r2 * inv * invH, zero), static_cast<int>(g.end - a));
            V w2 = w * w, w3 = w2 * w;
            sums = Lanes::template ScatterAdd<false>(densities, js + a, w2, w3, sums);
        }
        a = g.end;
        densities[g.i] += Lanes::Totals(sums);
    }
}

template <class Lanes>
void LiquidSolver::ApplyPressure(float k, float kNear, float most) {
    using V = typename Lanes::V;
    constexpr uint32_t kWidth = Lanes::kWidth;
    const V invH = Lanes::Splat(1.0f / h_), one = Lanes::Splat(1.0f), zero = Lanes::Splat(0.0f);
    const V half = Lanes::Splat(0.5f), stiff = Lanes::Splat(k), stiffNear = Lanes::Splat(kNear);
    const V upper = Lanes::Splat(most), lower = Lanes::Splat(-most);
    const glm::vec2* position = position_.data();
    const glm::vec2* densities = densities_.data();
    glm::vec2* delta = delta_.data();
    const uint32_t* js = pairJ_.data();
    const float* rs = pairR_.data();
    uint32_t a = 0;
    for (const Group& g : groups_) {
        const V px = Lanes::Splat(position[g.i].x), py = Lanes::Splat(position[g.i].y);
        const V rhoI = Lanes::Splat(densities[g.i].x), nearI = Lanes::Splat(densities[g.i].y);
        typename Lanes::Sums acc = Lanes::NoSums();
        for (; a < g.end; a += kWidth) {
            V x, y, rhoJ, nearJ;
            Lanes::Gather(position, js + a, x, y);
            Lanes::Gather(densities, js + a, rhoJ, nearJ);
            V dx = x - px, dy = y - py;
            // Coincident particles have no direction to part in.
            V inv = Lanes::BelowOrZero(Lanes::Load(rs + a), 1e5f);
            V w = Lanes::Max(one - (dx * dx + dy * dy) * inv * invH, zero);
            V pressure = rhoI + rhoJ, nearPressure = nearI + nearJ;
            V d = half * (stiff * pressure * w + stiffNear * nearPressure * w * w);
            d = Lanes::Min(Lanes::Max(d, lower), upper);
            V s = Lanes::Keep(half * d * inv, static_cast<int>(g.end - a));
            V moveX = dx * s, moveY = dy * s;
            acc = Lanes::template ScatterAdd<true>(delta, js + a, moveX, moveY, acc);
        }
        a = g.end;
        delta[g.i] += Lanes::Totals(acc);
    }
}

void LiquidSolver::RelaxPass(std::span<LiquidObstacle> obstacles) {
    size_t n = count();
    densities_.assign(n, glm::vec2(0.0f));
    delta_.assign(n, glm::vec2(0.0f));
    const float invH = 1.0f / h_;
    FindWallPairs(obstacles);
    auto bin = [&](float distance, float& f) {
        float x = std::clamp(distance * invH, 0.0f, 1.0f) * kWallBins;
        int b = std::min(static_cast<int>(x), kWallBins - 1);
        f = x - static_cast<float>(b);
        return b;
    };
    for (const WallPair& w : wallPairs_) {
        float f;
        int b = bin(w.distance, f);
        densities_[w.particle].x += wall_.density[b] + (wall_.density[b + 1] - wall_.density[b]) * f;
        densities_[w.particle].y +=
            wall_.nearDensity[b] + (wall_.nearDensity[b + 1] - wall_.nearDensity[b]) * f;
    }
    if (plainPairLoops_)
        SumDensities<ScalarLanes>();
    else
        SumDensities<WideLanes>();
    const float k = settings_.stiffness * h_, kNear = settings_.nearStiffness * h_;
    const float rest = restDensity_, most = 0.25f * h_, cohesion = settings_.cohesion;
    // The density becomes the pressure: what is short of rest density pulls (surface tension) only
    // as much as the cohesion says.
    for (size_t i = 0; i < n; ++i) {
        float pressure = densities_[i].x - rest;
        densities_[i].x = pressure < 0.0f ? pressure * cohesion : pressure;
    }
    // The depth's pressure joins the density's; the clamp on a pair's push, there so that nothing
    // explodes, leaves room for it (it is known, not an error to be corrected).
    float pushMost = most;
    if (depthsFound_) {
        for (size_t i = 0; i < n; ++i) densities_[i].x += depthGain_ * DepthOf(static_cast<uint32_t>(i));
        pushMost += k * depthGain_ * 1.1f * settings_.pressureDepth;
    }
    if (plainPairLoops_)
        ApplyPressure<ScalarLanes>(k, kNear, pushMost);
    else
        ApplyPressure<WideLanes>(k, kNear, pushMost);
    // The solid pushes back as the liquid beyond its surface would, and never pulls.
    for (const WallPair& w : wallPairs_) {
        float f;
        int b = bin(w.distance, f);
        float push = wall_.push[b] + (wall_.push[b + 1] - wall_.push[b]) * f;
        float nearPush = wall_.nearPush[b] + (wall_.nearPush[b + 1] - wall_.nearPush[b]) * f;
        uint32_t i = w.particle;
        float depth = depthsFound_ ? depthGain_ * DepthOf(i) : 0.0f;
        float d = 0.5f * (k * (densities_[i].x - depth) * push + kNear * densities_[i].y * nearPush);
        d = std::clamp(d, 0.0f, most);
        delta_[i] += w.normal * d;
        if (!depthsFound_) continue;
        // The depth's pressure: the solid stands for liquid at the drop's pressure plus what it
        // gains deeper along gravity, so a floor carries the drops on it and a side wall its share
        // of the weight of the drops beside it.
        float normalMoment = wall_.normalMoment[b] + (wall_.normalMoment[b + 1] - wall_.normalMoment[b]) * f;
        float sideMoment = wall_.sideMoment[b] + (wall_.sideMoment[b + 1] - wall_.sideMoment[b]) * f;
        float facing = Dot(w.normal, up_);
        glm::vec2 along = up_ - w.normal * facing;
        const float gradient = 0.25f * k * depthGain_ * (1.0f - LiftOf(i));
        float outward = 0.5f * k * depth * push + gradient * facing * normalMoment;
        delta_[i] += w.normal * std::max(outward, 0.0f) + along * (gradient * sideMoment);
    }
    // However crowded a particle is, it moves at most half a kernel radius in one relaxation, so
    // the grid built before it still finds it near every obstacle.
    const float furthest = 0.5f * h_;
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 d = delta_[i];
        float l2 = Dot(d, d);
        if (l2 > furthest * furthest) d *= furthest / std::sqrt(l2);
        position_[i] += d;
    }
}

void LiquidSolver::RelaxPositionBased() {
    size_t n = count();
    const Kernels kernels(h_);
    const float h = h_;
    const float invRest = 1.0f / pbfRest_;
    const float self = kernels.Poly6(0.0f);
    // Artificial pressure against clumping at the surface (Monaghan's tensile correction).
    const float corrRef = kernels.Poly6(0.2f * h);
    const float eps = settings_.relaxation * pbfRest_ * pbfRest_ * invRest * invRest /
                      (settings_.spacing * settings_.spacing);
    // Per particle: x the density (then lambda), y the summed squared gradients.
    densities_.resize(n);
    delta_.resize(n);
    for (int it = 0; it < settings_.iterations; ++it) {
        std::fill(densities_.begin(), densities_.end(), glm::vec2(self, 0.0f));
        std::fill(delta_.begin(), delta_.end(), glm::vec2(0.0f));
        ForEachPair([&](uint32_t i, uint32_t j, float& r) {
            glm::vec2 d = position_[j] - position_[i];
            r = Length(d);
            float w = kernels.Poly6(r);
            densities_[i].x += w;
            densities_[j].x += w;
            if (r < 1e-6f) return;
            glm::vec2 g = d / r * (kernels.SpikyGradient(r) * invRest);  // gradient of C_i wrt x_j
            delta_[i] -= g;  // here: the gradient of C_i wrt x_i, summed
            delta_[j] += g;
            float g2 = Dot(g, g);
            densities_[i].y += g2;
            densities_[j].y += g2;
        });
        for (size_t i = 0; i < n; ++i) {
            float c = std::max(densities_[i].x * invRest - 1.0f, 0.0f);
            densities_[i].x = -c / (Dot(delta_[i], delta_[i]) + densities_[i].y + eps);
        }
        std::fill(delta_.begin(), delta_.end(), glm::vec2(0.0f));
        ForEachPair([&](uint32_t i, uint32_t j, float& r) {
            if (r < 1e-6f) return;
            float ratio = kernels.Poly6(r) / corrRef;
            float corr = -0.0f * ratio * ratio * ratio * ratio;
            glm::vec2 dir = (position_[j] - position_[i]) / r;
            // Spiky gradient of W(x_i - x_j) wrt x_i points from j to i times a negative slope.
            glm::vec2 grad = -dir * kernels.SpikyGradient(r);
            glm::vec2 move = grad * ((densities_[i].x + densities_[j].x + corr) * invRest);
            delta_[i] += move;
            delta_[j] -= move;
        });
        const float most = 0.25f * h, omega = settings_.overRelaxation;
        for (size_t i = 0; i < n; ++i) {
            glm::vec2 d = delta_[i] * omega;
            float l2 = Dot(d, d);
            if (l2 > most * most) d *= most / std::sqrt(l2);
            position_[i] += d;
        }
    }
}

template <class Lanes>
void LiquidSolver::SumViscosity(float sigma, float beta) {
    using V = typename Lanes::V;
    constexpr uint32_t kWidth = Lanes::kWidth;
    const V invH = Lanes::Splat(1.0f / h_), one = Lanes::Splat(1.0f), zero = Lanes::Splat(0.0f);
    const V tiny = Lanes::Splat(1e-12f), half = Lanes::Splat(0.5f);
    const V linear = Lanes::Splat(sigma), quadratic = Lanes::Splat(beta);
    const glm::vec2* position = position_.data();
    const glm::vec2* velocity = velocity_.data();
    glm::vec2* delta = delta_.data();
    const uint32_t* js = pairJ_.data();
    uint32_t a = 0;
    for (const Group& g : groups_) {
        const V px = Lanes::Splat(position[g.i].x), py = Lanes::Splat(position[g.i].y);
        const V vx = Lanes::Splat(velocity[g.i].x), vy = Lanes::Splat(velocity[g.i].y);
        typename Lanes::Sums acc = Lanes::NoSums();
        for (; a < g.end; a += kWidth) {
            V x, y, ux, uy;
            Lanes::Gather(position, js + a, x, y);
            Lanes::Gather(velocity, js + a, ux, uy);
            // Branch-free: pairs moving apart (or apart by now) get a zero impulse.
            V dx = x - px, dy = y - py;
            V r2 = Lanes::Max(dx * dx + dy * dy, tiny);
            V inv = Lanes::InvSqrt(r2);
            V r = r2 * inv;
            V dirX = dx * inv, dirY = dy * inv;
            V u = Lanes::Max((vx - ux) * dirX + (vy - uy) * dirY, zero);
            V w = Lanes::Max(one - r * invH, zero);
            V impulse = Lanes::Min(w * (linear * u + quadratic * u * u), u);
            V s = Lanes::Keep(half * impulse, static_cast<int>(g.end - a));
            V halfX = dirX * s, halfY = dirY * s;
            acc = Lanes::template ScatterAdd<true>(delta, js + a, halfX, halfY, acc);
        }
        a = g.end;
        delta[g.i] += Lanes::Totals(acc);
    }
}

void LiquidSolver::Viscosity(float dt) {
    const float sigma = settings_.viscosity, beta = settings_.quadraticViscosity * dt / h_;
    if (sigma <= 0.0f && beta <= 0.0f) return;
    // Impulses are summed apart and applied at the end: every pair reads the velocities of before,
    // so no pair waits for the one before it to write.
    size_t n = count();
    delta_.assign(n, glm::vec2(0.0f));
    if (plainPairLoops_)
        SumViscosity<ScalarLanes>(sigma, beta);
    else
        SumViscosity<WideLanes>(sigma, beta);
    for (size_t i = 0; i < n; ++i) velocity_[i] += delta_[i];
}

// ---- obstacles ------------------------------------------------------------------------------------

bool LiquidSolver::CollideOne(uint32_t i, LiquidObstacle& o, float dt, glm::vec2& point, glm::vec2& normal) {
    glm::vec2 p = position_[i];
    const float r = radius_[i];
    // Where the particle was relative to the obstacle's present place.
    glm::vec2 was = previous_[i];
    if (o.dynamic || o.bodyVelocity != glm::vec2(0.0f) || o.bodyAngularVelocity != 0.0f)
        was += o.VelocityAt(was) * dt;
    glm::vec2 lo = glm::min(p, was) - glm::vec2(r), hi = glm::max(p, was) + glm::vec2(r);
    if (hi.x < o.lower.x || lo.x > o.upper.x || hi.y < o.lower.y || lo.y > o.upper.y) return false;
    glm::vec2 push{0.0f};
    switch (o.kind) {
        case LiquidObstacle::Kind::Polygon: {
            // Clip the path from where it was to where it is against the polygon grown by the
            // radius: the face it entered through is the one it comes out of, so a fast drop never
            // comes out on the far side of a thin wall, nor skips over one in a single step.
            float sep[LiquidObstacle::kMaxPoints] = {};
            float enter = 0.0f, leave = 1.0f;
            int face = -1, least = 0, shallowest = 0;
            float shallowestBefore = -1e30f;
            bool inside = true, missed = false;
            for (int k = 0; k < o.count; ++k) {
                sep[k] = Dot(o.normals[k], p - o.points[k]) - r;
                float before = Dot(o.normals[k], was - o.points[k]) - r;
                inside = inside && sep[k] < 0.0f;
                if (sep[k] > sep[least]) least = k;
                if (before > shallowestBefore) {
                    shallowestBefore = before;
                    shallowest = k;
                }
                if (before >= 0.0f && sep[k] >= 0.0f) missed = true;  // outside this face throughout
                if (before >= 0.0f && sep[k] < 0.0f) {
                    float t = before / (before - sep[k]);
                    if (t > enter || face < 0) {
                        enter = std::max(enter, t);
                        face = k;
                    }
                } else if (before < 0.0f && sep[k] >= 0.0f) {
                    leave = std::min(leave, before / (before - sep[k]));
                }
            }
            if (inside) {
                // One that was already in touch comes out where it was least inside before, so a
                // face shared with a neighbouring shape (a wall on a floor) never pushes it into it.
                if (face < 0) face = shallowestBefore < 0.0f ? shallowest : least;
                normal = o.normals[face];
                push = normal * -sep[face];
            } else if (face < 0 && !missed) {
                // Began the step in touch and is out now: fine if it left on the side it touched,
                // but out of a face turned away from that one it went right through.
                const glm::vec2 touched = o.normals[shallowest];
                bool through = false;
                for (int k = 0; k < o.count; ++k)
                    through = through || (sep[k] >= 0.0f && Dot(o.normals[k], touched) < 0.0f);
                if (!through || sep[shallowest] >= 0.0f) return false;
                normal = touched;
                push = normal * -sep[shallowest];
            } else {
                if (missed || face < 0 || enter > leave) return false;
                // Went right through within the step: stopped where it entered.
                normal = o.normals[face];
                glm::vec2 at = was + (p - was) * enter;
                push = normal * Dot(normal, at - p);
            }
            break;
        }
        case LiquidObstacle::Kind::Circle: {
            glm::vec2 d = p - o.center;
            float R = o.radius + r;
            float dist2 = Dot(d, d);
            if (dist2 >= R * R) return false;
            float dist = std::sqrt(dist2);
            if (dist > 1e-6f) {
                normal = d / dist;
            } else {
                glm::vec2 back = was - o.center;
                float bl = Length(back);
                normal = bl > 1e-6f ? back / bl : glm::vec2(0.0f, 1.0f);
            }
            push = normal * (R - dist);
            break;
        }
        case LiquidObstacle::Kind::Segment: {
            glm::vec2 a = o.points[0], ab = o.points[1] - a;
            float len2 = Dot(ab, ab);
            float t = len2 > 0.0f ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            glm::vec2 d = p - (a + ab * t);
            float dist2 = Dot(d, d);
            glm::vec2 side = len2 > 0.0f ? glm::vec2(-ab.y, ab.x) / std::sqrt(len2) : glm::vec2(0.0f, 1.0f);
            float now = Dot(side, p - a), before = Dot(side, was - a);
            bool crossed = (now < 0.0f) != (before < 0.0f) && t > 0.0f && t < 1.0f;
            if (!crossed && dist2 >= r * r) return false;
            if (crossed || dist2 < 1e-12f) {
                normal = before < 0.0f ? -side : side;
                push = normal * (r - Dot(normal, p - a));
            } else {
                float dist = std::sqrt(dist2);
                normal = d / dist;
                push = normal * (r - dist);
            }
            break;
        }
    }
    glm::vec2 moved = p + push;
    // Friction against the obstacle's own motion.
    glm::vec2 rel = (moved - previous_[i]) - o.VelocityAt(moved) * dt;
    glm::vec2 slide = rel - normal * Dot(rel, normal);
    glm::vec2 slowed = slide * settings_.wallFriction;
    moved -= slowed;
    position_[i] = moved;
    point = moved - normal * r;
    return true;
}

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
    std::sort(buckets.begin(), buckets.end());
    buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
    for (uint32_t b : buckets)
        for (uint32_t e = bucketStart_[b], end = bucketStart_[b + 1]; e < end; ++e) visit(sorted_[e]);
}

void LiquidSolver::FindWallPairs(std::span<LiquidObstacle> obstacles) {
    wallPairs_.clear();
    const float h = h_;
    for (uint32_t oi = 0; oi < obstacles.size(); ++oi) {
        const LiquidObstacle& o = obstacles[oi];
        // Segments have no inside to stand in for liquid; they only stop drops.
        if (o.trigger || o.kind == LiquidObstacle::Kind::Segment) continue;
        ForEachNear(o, h, [&](uint32_t i) {
            if (!((o.layers >> layer_[i]) & 1u) || !alive(i)) return;
            glm::vec2 p = position_[i];
            if (p.x < o.lower.x - h || p.x > o.upper.x + h || p.y < o.lower.y - h || p.y > o.upper.y + h)
                return;
            float distance;
            glm::vec2 normal;
            if (o.kind == LiquidObstacle::Kind::Circle) {
                glm::vec2 d = p - o.center;
                float len = Length(d);
                if (len < 1e-6f) return;
                distance = len - o.radius;
                normal = d / len;
            } else {
                int face = 0;
                distance = -1e30f;
                for (int k = 0; k < o.count; ++k) {
                    float sep = Dot(o.normals[k], p - o.points[k]);
                    if (sep > distance) {
                        distance = sep;
                        face = k;
                    }
                }
                normal = o.normals[face];
            }
            if (distance >= h) return;
            wallPairs_.push_back(WallPair{i, oi, std::max(distance, 0.0f), normal});
        });
    }
}

void LiquidSolver::Collide(float dt, std::span<LiquidObstacle> obstacles) {
    float maxRadius = 0.0f;
    for (float r : radius_) maxRadius = std::max(maxRadius, r);
    // The grid was built before relaxation, which moves a particle at most half a kernel radius.
    const float reach = maxRadius + h_;
    for (uint32_t oi = 0; oi < obstacles.size(); ++oi) {
        LiquidObstacle& o = obstacles[oi];
        if (o.trigger) continue;
        ForEachNear(o, reach, [&](uint32_t i) {
            if (!((o.layers >> layer_[i]) & 1u) || !alive(i)) return;
            glm::vec2 point, normal;
            if (!CollideOne(i, o, dt, point, normal)) {
                // A drop resting on a solid bobs a little: one that stays within a quarter of its
                // radius of touching still counts as touching, so it is not reported again.
                if (o.reportContacts && touching_[i] == o.key &&
                    Overlaps(o, position_[i], 1.25f * radius_[i]))
                    flags_[i] |= kTouched;
                return;
            }
            if (!o.reportContacts) return;
            // A new touch is reported once (one per particle and step), then remembered until the
            // particle touches no reporting obstacle for a whole step.
            if (touching_[i] != o.key && !(flags_[i] & kReported)) {
                contacts_.push_back(Contact{i, oi, point, normal});
                flags_[i] |= kReported;
            }
            flags_[i] |= kTouched;
        });
    }
}

void LiquidSolver::UpdateTriggers(std::span<LiquidObstacle> obstacles) {
    // Contacts: a particle that touched no reporting obstacle in this step forgets its last one.
    for (const Contact& c : contacts_) touching_[c.particle] = obstacles[c.obstacle].key;
    for (size_t i = 0; i < count(); ++i) {
        if (!(flags_[i] & kTouched)) touching_[i] = 0;
        flags_[i] &= static_cast<uint8_t>(~(kTouched | kReported));
    }

    uint32_t used = 0;
    for (const LiquidObstacle& o : obstacles)
        if (o.trigger && o.triggerSlot >= 0 && o.triggerSlot < 32) used |= 1u << o.triggerSlot;
    size_t n = count();
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t inside = 0;
        glm::vec2 p = position_[i];
        float r = radius_[i];
        for (const LiquidObstacle& o : obstacles) {
            if (!o.trigger || o.triggerSlot < 0 || o.triggerSlot > 31 || !((o.layers >> layer_[i]) & 1u))
                continue;
            if (Overlaps(o, p, r)) inside |= 1u << o.triggerSlot;
        }
        uint32_t before = triggers_[i] & used;
        uint32_t changed = inside ^ before;
        for (uint32_t bits = changed; bits;) {
            int slot = __builtin_ctz(bits);
            bits &= bits - 1;
            crossings_.push_back(Crossing{i, static_cast<uint8_t>(slot), ((inside >> slot) & 1u) != 0});
        }
        triggers_[i] = inside;
    }
}

}  // namespace sip
