#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/liquid/LiquidSolver.h"
#include "engine/liquid/LiquidSolverDetail.h"

namespace sip {

using namespace solver_detail;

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
    float f = x - static_cast<float>(k) - 0.5f;
    int m = f < 0.0f ? k - 1 : k + 1;
    if (!StripHolds(k) || c < strips_[size_t(k)].lo) {
        // Where a wall cuts a strip thin (beside a straight wall, under a flaring one) it holds
        // too few drops there to count as liquid: those drops belong to the liquid beside them,
        // or the pressure would end a little short of the wall and the liquid circle into the
        // gap for ever.
        auto holdsHere = [&](int j) {
            return StripHolds(j) && c >= strips_[size_t(j)].lo && c <= strips_[size_t(j)].hi;
        };
        int beside = holdsHere(m) ? m : holdsHere(2 * k - m) ? 2 * k - m : -1;
        if (beside < 0) return d;
        k = beside;
        f = 0.0f;
    }
    const Strip& s = strips_[size_t(k)];
    if (c < s.lo || c > s.hi) return d;
    // Between the centres of its strip and the nearer neighbour, if that one holds liquid too.
    float top = s.top;
    if (f != 0.0f && StripHolds(m)) top += (strips_[size_t(m)].top - top) * std::min(std::abs(f), 0.5f);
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
    // A resting drop has no wall pairs: it keeps what it lay by when it fell asleep.
    for (uint8_t& f : flags_)
        if (!(f & kAsleep)) f &= static_cast<uint8_t>(~(kGrounded | kCapped | kUnderBody));
    // A solid under the drop (a floor, the lower wall of a tilted cup, a cup's flaring wall) holds
    // up the liquid above it. A wall that leans out only a little still does: the liquid over it
    // would otherwise have no depth pressure while the liquid beside it has, and would circle
    // there for ever.
    constexpr float kFloorFacing = 0.03f;
    for (const WallPair& w : wallPairs_)
        if (w.distance < 0.5f * h_) {
            float facing = Dot(w.normal, up_);
            // A body floats or sinks as it likes: it does not hold the liquid up.
            if (facing > kFloorFacing && !obstacles[w.obstacle].dynamic) flags_[w.particle] |= kGrounded;
            if (facing < -0.25f) flags_[w.particle] |= kCapped;
            if (facing < -0.25f && obstacles[w.obstacle].dynamic) flags_[w.particle] |= kUnderBody;
        }
}

}  // namespace sip
