#include "engine/liquid/LiquidSolver.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/liquid/LiquidSolverDetail.h"

namespace sip {

using namespace solver_detail;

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
    amount_.reserve(n);
    radius_.reserve(n);
    owner_.reserve(n);
    layer_.reserve(n);
    flags_.reserve(n);
    triggers_.reserve(n);
    touching_.reserve(n);
    still_.reserve(n);
}

uint32_t LiquidSolver::Add(int owner, glm::vec2 position, glm::vec2 velocity, PackedColor color, float radius,
                           int layer) {
    if (owner >= 0 && owner < static_cast<int>(owners_.size())) ++owners_[owner].live;
    position_.push_back(position);
    previous_.push_back(position);
    velocity_.push_back(velocity);
    color_.push_back(color);
    amount_.push_back(color_mixer::AmountOf(color));
    radius_.push_back(radius);
    owner_.push_back(static_cast<int16_t>(owner));
    layer_.push_back(static_cast<uint8_t>(std::clamp(layer, 0, 31)));
    flags_.push_back(0);
    triggers_.push_back(0);
    touching_.push_back(0);
    still_.push_back(0);
    return static_cast<uint32_t>(position_.size() - 1);
}

void LiquidSolver::Remove(uint32_t i) {
    if (i >= count() || !alive(i)) return;
    int o = owner_[i];
    if (o >= 0 && o < static_cast<int>(owners_.size())) --owners_[o].live;
    if (SleepingOn()) removedAt_.push_back(position_[i]);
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
        amount_[i] = amount_[last];
        radius_[i] = radius_[last];
        owner_[i] = owner_[last];
        layer_[i] = layer_[last];
        flags_[i] = flags_[last];
        triggers_[i] = triggers_[last];
        touching_[i] = touching_[last];
        still_[i] = still_[last];
    }
    position_.pop_back();
    previous_.pop_back();
    velocity_.pop_back();
    color_.pop_back();
    amount_.pop_back();
    radius_.pop_back();
    owner_.pop_back();
    layer_.pop_back();
    flags_.pop_back();
    triggers_.pop_back();
    touching_.pop_back();
    still_.pop_back();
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
    if (i >= count()) return;
    Wake(i);
    position_[i] = previous_[i] = p;
}

void LiquidSolver::SetVelocity(uint32_t i, glm::vec2 v) {
    if (i >= count()) return;
    Wake(i);
    velocity_[i] = v;
}

float LiquidSolver::ParticleMass(uint32_t i) const {
    int o = owner_[i];
    float density = o >= 0 && o < static_cast<int>(owners_.size()) ? owners_[o].density : 1.0f;
    // The area one particle fills at rest in a hexagonal packing.
    return density * settings_.spacing * settings_.spacing * 0.8660254f;
}

size_t LiquidSolver::bytesHeld() const {
    auto bytes = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
    return bytes(position_) + bytes(previous_) + bytes(velocity_) + bytes(color_) + bytes(amount_) +
           bytes(radius_) + bytes(owner_) + bytes(layer_) + bytes(flags_) + bytes(triggers_) +
           bytes(touching_) + bytes(still_) + bytes(densities_) + bytes(delta_) + bytes(sorted_) +
           bytes(bucketStart_) + bytes(cellAwake_) + bytes(pairJ_) + bytes(pairR_) + bytes(groups_) +
           bytes(scratchBuckets_) + bytes(wallPairs_) + bytes(strips_) + bytes(scratchNearest_) +
           bytes(depth_) + bytes(mixChanged_) + bytes(seen_) + bytes(seenScratch_) + bytes(removedAt_);
}

void LiquidSolver::ClearTriggerSlot(int slot) {
    if (slot < 0 || slot > 31) return;
    uint32_t keep = ~(1u << slot);
    for (uint32_t& m : triggers_) m &= keep;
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
    // A liquid wholly at rest with nothing near it changed keeps its place and its grid: only the
    // bodies in it still float (and its colours still blend).
    if (!WakeForChanges(gravity, obstacles)) {
        Reorder();
        for (int s = 0; s < n; ++s) Substep(sub, gravity, obstacles, s == n - 1);
        UpdateSleep();
    }
    MixColors(dt);
    for (LiquidObstacle& o : obstacles)
        if (o.dynamic && !o.trigger && o.bodyMass > 0.0f) Float(o, dt, gravity);
    UpdateTriggers(obstacles);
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
        if (flags_[i] & kAsleep) continue;  // held where it rests; its depth is not read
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
    FindNeighbours();
    if (settings_.method == LiquidSettings::Method::PositionBased)
        RelaxPositionBased();
    else
        RelaxDoubleDensity(obstacles);
    MarkGrounded(obstacles);
    Collide(dt, obstacles);
    float inv = 1.0f / dt;
    float rest2 = settings_.restSpeed * settings_.restSpeed;
    const float keep = 1.0f / (1.0f + settings_.damping * dt);
    for (size_t i = 0; i < n; ++i)
        if (!(flags_[i] & kAsleep)) velocity_[i] = (position_[i] - previous_[i]) * (inv * keep);
    Viscosity(dt);
    if (last && rest2 > 0.0f)
        for (size_t i = 0; i < n; ++i)
            if (Dot(velocity_[i], velocity_[i]) < rest2) velocity_[i] = {0.0f, 0.0f};
}

}  // namespace sip
