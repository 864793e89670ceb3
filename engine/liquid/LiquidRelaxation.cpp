#include <algorithm>
#include <cmath>

#include "engine/liquid/LiquidSolver.h"
#include "engine/liquid/LiquidSolverDetail.h"

namespace sip {

using namespace solver_detail;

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
    // A resting drop pushes with the pressure it rested under (its neighbours among the resting
    // are not paired, so its sums here are short).
    for (size_t i = 0; i < n; ++i)
        if (flags_[i] & kAsleep) densities_[i] = previous_[i];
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
        // A resting drop stays put. Its push here is no reason to wake: its resting neighbours'
        // pushes, which hold it, are not summed.
        if (flags_[i] & kAsleep) continue;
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
    for (size_t i = 0; i < n; ++i)
        if (!(flags_[i] & kAsleep)) velocity_[i] += delta_[i];
}

}  // namespace sip
