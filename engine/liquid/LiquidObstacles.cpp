#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/liquid/LiquidSolver.h"
#include "engine/liquid/LiquidSolverDetail.h"

namespace sip {

using namespace solver_detail;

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

void LiquidSolver::FindWallPairs(std::span<LiquidObstacle> obstacles) {
    wallPairs_.clear();
    const float h = h_;
    for (uint32_t oi = 0; oi < obstacles.size(); ++oi) {
        const LiquidObstacle& o = obstacles[oi];
        // Segments have no inside to stand in for liquid; they only stop drops.
        if (o.trigger || o.kind == LiquidObstacle::Kind::Segment) continue;
        ForEachNear(o, h, [&](uint32_t i) {
            if (!((o.layers >> layer_[i]) & 1u) || !alive(i) || (flags_[i] & kAsleep)) return;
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
            if (flags_[i] & kAsleep) {
                // Resting where it touched: still touching (its `previous_` is no place to sweep from).
                if (touching_[i] != 0) flags_[i] |= kTouched;
                return;
            }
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

}  // namespace sip
