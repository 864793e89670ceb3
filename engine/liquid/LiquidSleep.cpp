#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/liquid/LiquidSolver.h"
#include "engine/liquid/LiquidSolverDetail.h"

namespace sip {

using namespace solver_detail;

// ---- sleeping -------------------------------------------------------------------------------------
//
// A resting liquid still churns inside: every relaxation pass nudges each drop a little, and a
// drop nudged is a drop that moves. A drop that stayed slow, with all its neighbours, for a while
// is therefore held where it is: it is neither moved nor paired with its resting neighbours, and
// pushes the drops awake beside it with the pressure it rested under, so the liquid around a
// resting region stands as it stood. Anything that could move it wakes it first.

size_t LiquidSolver::sleepingCount() const {
    return static_cast<size_t>(
        std::count_if(flags_.begin(), flags_.end(), [](uint8_t f) { return f & kAsleep; }));
}

void LiquidSolver::WakeAll() {
    for (uint32_t i = 0; i < count(); ++i) Wake(i);
}

void LiquidSolver::WakeWithin(glm::vec2 lo, glm::vec2 hi) {
    lo -= glm::vec2(h_);
    hi += glm::vec2(h_);
    for (uint32_t i = 0; i < count(); ++i) {
        const glm::vec2 p = position_[i];
        if ((flags_[i] & kAsleep) && p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) Wake(i);
    }
}

bool LiquidSolver::WakeForChanges(glm::vec2 gravity, std::span<const LiquidObstacle> obstacles) {
    const size_t n = count();
    if (!SleepingOn()) {
        WakeAll();
        removedAt_.clear();
        return false;
    }
    // Gravity turned (the cup tilted) or grew: the whole liquid follows.
    const float g = Length(gravity), rest = Length(restGravity_);
    if (std::abs(g - rest) > 0.01f * std::max(g, rest) ||
        (g > 0.0f && rest > 0.0f && Dot(gravity, restGravity_) < g * rest * 0.99996f)) {  // half a degree
        WakeAll();
        restGravity_ = gravity;
    }
    // Drops taken out leave a gap their neighbours fall into.
    if (removedAt_.size() > 64) {
        glm::vec2 lo = removedAt_[0], hi = removedAt_[0];
        for (glm::vec2 p : removedAt_) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        WakeWithin(lo, hi);
    } else {
        for (glm::vec2 p : removedAt_) WakeWithin(p, p);
    }
    removedAt_.clear();
    // Solids that move, came or went, or changed shape since the last step (by key, a collider's
    // shapes as one box).
    std::vector<SeenObstacle>& now = seenScratch_;
    now.clear();
    for (const LiquidObstacle& o : obstacles) {
        if (o.trigger) continue;
        glm::vec2 extent = 0.5f * (o.upper - o.lower);
        float speed = Length(o.bodyVelocity) + std::abs(o.bodyAngularVelocity) * Length(extent) * 2.0f;
        if (speed > settings_.wakeSpeed) WakeWithin(o.lower, o.upper);
        now.push_back({o.key, o.lower, o.upper});
    }
    std::sort(now.begin(), now.end(),
              [](const SeenObstacle& a, const SeenObstacle& b) { return a.key < b.key; });
    size_t merged = 0;
    for (size_t k = 0; k < now.size(); ++k) {
        if (merged > 0 && now[merged - 1].key == now[k].key) {
            now[merged - 1].lower = glm::min(now[merged - 1].lower, now[k].lower);
            now[merged - 1].upper = glm::max(now[merged - 1].upper, now[k].upper);
        } else {
            now[merged++] = now[k];
        }
    }
    now.resize(merged);
    const float moved = 0.1f * settings_.spacing;
    auto differs = [&](const SeenObstacle& a, const SeenObstacle& b) {
        glm::vec2 d = glm::max(glm::abs(a.lower - b.lower), glm::abs(a.upper - b.upper));
        return std::max(d.x, d.y) > moved;
    };
    for (size_t a = 0, b = 0; a < now.size() || b < seen_.size();) {
        if (b == seen_.size() || (a < now.size() && now[a].key < seen_[b].key)) {
            WakeWithin(now[a].lower, now[a].upper);  // came
            ++a;
        } else if (a == now.size() || seen_[b].key < now[a].key) {
            WakeWithin(seen_[b].lower, seen_[b].upper);  // went
            ++b;
        } else {
            if (differs(now[a], seen_[b])) {
                WakeWithin(now[a].lower, now[a].upper);
                WakeWithin(seen_[b].lower, seen_[b].upper);
            }
            ++a;
            ++b;
        }
    }
    std::swap(seen_, now);
    // Nothing to move: every drop rests, and the grid the floating bodies read is the last step's.
    if (n == 0 || !gridValid_ || gridCount_ != n) return false;
    return std::all_of(flags_.begin(), flags_.end(), [](uint8_t f) { return f & kAsleep; });
}

void LiquidSolver::UpdateSleep() {
    if (!SleepingOn()) return;
    const size_t n = count();
    const float slow2 = settings_.sleepSpeed * settings_.sleepSpeed;
    const float stir2 = settings_.wakeSpeed * settings_.wakeSpeed;
    const int steps = std::min(settings_.sleepSteps, 255);
    for (size_t i = 0; i < n; ++i) {
        if (flags_[i] & kAsleep) continue;
        const glm::vec2 v = velocity_[i];
        still_[i] = Dot(v, v) < slow2 ? static_cast<uint8_t>(std::min(still_[i] + 1, 255)) : 0;
    }
    // A drop rests only when its neighbours have rested as long; one stirring fast wakes them.
    ForEachPair([&](uint32_t i, uint32_t j, float) {
        for (int side = 0; side < 2; ++side, std::swap(i, j)) {
            if (flags_[i] & kAsleep) continue;
            const glm::vec2 v = velocity_[i];
            const float s2 = Dot(v, v);
            if (s2 < slow2) continue;
            if (flags_[j] & kAsleep) {
                if (s2 > stir2) flags_[j] |= kWake;
            } else {
                still_[j] = 0;
            }
        }
    });
    for (uint32_t i = 0; i < n; ++i) {
        if (flags_[i] & kWake) {
            Wake(i);
        } else if (!(flags_[i] & (kAsleep | kDead)) && still_[i] >= steps) {
            // It rests under the pressure it has now (the last pass's, still in the sums).
            flags_[i] |= kAsleep;
            previous_[i] = densities_[i];
            velocity_[i] = {0.0f, 0.0f};
        }
    }
}

}  // namespace sip
