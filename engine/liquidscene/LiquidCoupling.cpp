/*
 * Carries liquid and rigid bodies through one physics step. Gather turns Box2D fixtures into
 * obstacles in world units, Step runs the solver over them and turns the impulses it leaves there
 * into Box2D impulses, and Deliver plays the solver's crossings and contacts out as component
 * callbacks. The obstacle, collider and body lists are parallel: index k means the same shape in
 * each, and a contact names its obstacle by that index, so Deliver has to run before the next
 * Gather rebuilds them. Trigger slots, by contrast, last from step to step, so a particle's enter
 * and exit refer to the same area.
 */
#include "engine/liquidscene/LiquidCoupling.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/liquidscene/LiquidParticle.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace sip {
namespace {

// Rotates and translates in metres, then scales. At 100 units per metre, local (0.5, 0) on an
// unrotated body at (2, 1) gives (250, 100).
glm::vec2 ToWorld(const b2Transform& t, const b2Vec2& local, float unitsPerMeter) {
    b2Vec2 p = b2Mul(t, local);
    return {p.x * unitsPerMeter, p.y * unitsPerMeter};
}

// Needs at least one point, since the box starts from points[0]. The box is tight; the slack for
// reach is added to the liquid's bounds in Gather.
void Bound(LiquidObstacle& o, const glm::vec2* points, int count) {
    o.lower = o.upper = points[0];
    for (int i = 1; i < count; ++i) {
        o.lower = glm::min(o.lower, points[i]);
        o.upper = glm::max(o.upper, points[i]);
    }
}

// Area in world units squared of a solid fixture's shape (0 for lines and sensors).
float AreaOf(const b2Fixture& f, float unitsPerMeter) {
    if (f.IsSensor()) return 0.0f;
    const b2Shape* shape = f.GetShape();
    float u2 = unitsPerMeter * unitsPerMeter;
    if (shape->GetType() == b2Shape::e_circle) return 3.14159265f * shape->m_radius * shape->m_radius * u2;
    if (shape->GetType() != b2Shape::e_polygon) return 0.0f;
    auto* poly = static_cast<const b2PolygonShape*>(shape);
    // Shoelace sum, which gives twice the signed area. A 1 by 1 metre box sums to 2, so at 2 units
    // per metre the result is 2 * 0.5 * 4 = 4 square units.
    float twice = 0.0f;
    for (int i = 0; i < poly->m_count; ++i) {
        const b2Vec2& a = poly->m_vertices[i];
        const b2Vec2& b = poly->m_vertices[(i + 1) % poly->m_count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f * u2;
}

// Merges the hook bits of the active components, so one listener is enough to make the object's
// colliders report. Disabled components add nothing.
uint8_t HooksOf(const GameObject& object) {
    uint8_t hooks = 0;
    for (const auto& c : object.components())
        if (c->isActiveAndEnabled()) hooks |= c->PhysicsHooks();
    return hooks;
}

}  // namespace

LiquidCoupling::LiquidCoupling(PhysicsWorld& world) : world_(world), solver_(world.settings().liquid) {}

LiquidCoupling& LiquidCoupling::Of(PhysicsWorld& world) {
    if (LiquidCoupling* found = Find(&world)) return *found;
    auto made = std::make_unique<LiquidCoupling>(world);
    // Taken before the pointer is moved away. The move hands over ownership but leaves the object
    // where it is, so the reference stays good.
    LiquidCoupling& coupling = *made;
    world.SetCompanion(std::move(made));
    return coupling;
}

LiquidCoupling* LiquidCoupling::Find(const PhysicsWorld* world) {
    // A companion of another type gives null here, just as a missing one does.
    return world ? dynamic_cast<LiquidCoupling*>(world->companion()) : nullptr;
}

int LiquidCoupling::AddEmitter(LiquidEmitter& emitter, float density) {
    int owner = solver_.AddOwner(density);
    // The solver's owner number doubles as the index into emitters_. Owner 3 on an empty table
    // makes it four long, with null handles in between.
    if (owner >= static_cast<int>(emitters_.size())) emitters_.resize(owner + 1);
    emitters_[owner] = &emitter;
    return owner;
}

void LiquidCoupling::RemoveEmitter(int owner) {
    if (owner < 0 || owner >= static_cast<int>(emitters_.size())) return;
    solver_.RemoveOwner(owner);
    // The entry is emptied, not erased, so the other owners keep their index.
    emitters_[owner] = nullptr;
}

LiquidEmitter* LiquidCoupling::emitter(int owner) const {
    return owner >= 0 && owner < static_cast<int>(emitters_.size()) ? emitters_[owner].get() : nullptr;
}

// Finds the collider's slot from earlier steps or claims an empty one, marked by serial 0. Serial
// and address must both match, so a new collider at an old address does not inherit a slot.
int LiquidCoupling::SlotFor(Collider2D& c) {
    int free = -1;
    for (int i = 0; i < 32; ++i) {
        if (slots_[i].serial == c.serial() && slots_[i].collider.get() == &c) {
            slots_[i].seen = true;
            return i;
        }
        // Remembers the first gap but keeps searching: with a gap at 2 and the collider already at
        // 5, the answer must be 5, or one area would hold two slots.
        if (free < 0 && slots_[i].serial == 0) free = i;
    }
    // More than 32 listening trigger areas near the liquid: the rest do not hear it.
    if (free < 0) return -1;
    slots_[free].serial = c.serial();
    slots_[free].collider = &c;
    slots_[free].seen = true;
    return free;
}

// Appends one obstacle per circle, polygon or line segment of the collider. What the shapes share
// is filled in once in `base` and copied into each.
void LiquidCoupling::Push(PhysicsBody& pb, Collider2D& c, bool reportContacts, int triggerSlot) {
    const float upm = 1.0f / world_.metersPerUnit();
    const b2Body& body = *pb.body;
    const b2Transform& t = body.GetTransform();
    LiquidObstacle base;
    base.layers = world_.GetLayerCollisionMask(pb.layer).bits;
    base.trigger = c.isTrigger;
    base.triggerSlot = triggerSlot;
    base.reportContacts = reportContacts;
    base.key = c.serial();
    base.friction = c.material.friction;
    base.dynamic = body.GetType() == b2_dynamicBody;
    float bodyArea = 0.0f;
    if (body.GetType() != b2_staticBody) {
        b2Vec2 center = body.GetWorldCenter(), v = body.GetLinearVelocity();
        base.bodyCenter = {center.x * upm, center.y * upm};
        base.bodyVelocity = {v.x * upm, v.y * upm};
        base.bodyAngularVelocity = body.GetAngularVelocity();
        // Sums over the whole body, not just this collider, so that the shares of a body split
        // over several colliders add up to one.
        for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) bodyArea += AreaOf(*f, upm);
    }
    auto add = [&](LiquidObstacle& o, const b2Fixture& f) {
        // A dynamic body floats shape by shape, each with its share of the mass.
        o.area = AreaOf(f, upm);
        // A 6 kg body with shapes of area 1 and 3 gives them 1.5 kg and 4.5 kg. Lines and sensors
        // have no area and so get a share of 0.
        if (base.dynamic && bodyArea > 0.0f) {
            float share = o.area / bodyArea;
            b2Vec2 local = body.GetLocalCenter();
            // Box2D reports inertia about the body's origin. Subtracting mass times the squared
            // offset moves it to the centre of mass, which is the point the impulses act about.
            float inertia = body.GetInertia() - body.GetMass() * b2Dot(local, local);
            o.bodyMass = body.GetMass() * share;
            // The clamp catches a difference that rounding pushed below zero. Inertia scales with
            // length squared, hence upm twice.
            o.bodyInertia = std::max(inertia, 0.0f) * upm * upm * share;
        }
        obstacles_.push_back(o);
        obstacleColliders_.emplace_back(&c);
        obstacleBodies_.push_back(&pb);
    };
    for (const b2Fixture* f : c.fixtures()) {
        const b2Shape* shape = f->GetShape();
        switch (shape->GetType()) {
            case b2Shape::e_circle: {
                auto* circle = static_cast<const b2CircleShape*>(shape);
                LiquidObstacle o = base;
                o.kind = LiquidObstacle::Kind::Circle;
                o.center = ToWorld(t, circle->m_p, upm);
                o.radius = circle->m_radius * upm;
                o.lower = o.center - glm::vec2(o.radius);
                o.upper = o.center + glm::vec2(o.radius);
                add(o, *f);
                break;
            }
            case b2Shape::e_polygon: {
                auto* poly = static_cast<const b2PolygonShape*>(shape);
                LiquidObstacle o = base;
                o.kind = LiquidObstacle::Kind::Polygon;
                o.count = std::min(poly->m_count, LiquidObstacle::kMaxPoints);
                for (int i = 0; i < o.count; ++i) {
                    o.points[i] = ToWorld(t, poly->m_vertices[i], upm);
                    // Normals are turned but not moved or scaled, so they keep unit length.
                    b2Vec2 n = b2Mul(t.q, poly->m_normals[i]);
                    o.normals[i] = {n.x, n.y};
                }
                Bound(o, o.points, o.count);
                add(o, *f);
                break;
            }
            case b2Shape::e_edge:
            case b2Shape::e_chain: {
                // An edge has one child, while an open chain of five vertices has four; each
                // becomes its own obstacle.
                for (int child = 0; child < shape->GetChildCount(); ++child) {
                    b2EdgeShape edge;
                    if (shape->GetType() == b2Shape::e_chain)
                        static_cast<const b2ChainShape*>(shape)->GetChildEdge(&edge, child);
                    else
                        edge = *static_cast<const b2EdgeShape*>(shape);
                    LiquidObstacle o = base;
                    o.kind = LiquidObstacle::Kind::Segment;
                    o.count = 2;
                    o.points[0] = ToWorld(t, edge.m_vertex1, upm);
                    o.points[1] = ToWorld(t, edge.m_vertex2, upm);
                    Bound(o, o.points, 2);
                    add(o, *f);
                }
                break;
            }
            default:
                break;
        }
    }
}

void LiquidCoupling::Gather() {
    obstacles_.clear();
    obstacleColliders_.clear();
    obstacleBodies_.clear();
    for (TriggerSlot& s : slots_) s.seen = false;
    // Without particles there are no bounds to start from. No slot is marked seen either, so the
    // loop at the end frees them all.
    if (solver_.count() > 0) {
        // Solid colliders far from every particle cannot touch one this step.
        auto positions = solver_.positions();
        glm::vec2 lo = positions[0], hi = positions[0];
        for (const glm::vec2& p : positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The bounds cover particle centres, so this leaves room for radius and travel. Centres
        // from x 0 to 4 reach from -1 to 5: a solid shape starting at 4.8 stays, one starting at
        // 5.2 goes.
        const float margin = 1.0f;
        lo -= glm::vec2(margin);
        hi += glm::vec2(margin);
        for (auto& owned : world_.bodies_) {
            PhysicsBody& pb = *owned;
            if (pb.parked) continue;
            if (world_.GetLayerCollisionMask(pb.layer).bits == 0) continue;
            uint8_t hooks = 0;
            bool hooksRead = false;
            for (Collider2D* c : pb.colliders) {
                if (c->fixtures().empty()) continue;
                // Read once per body, and not until a collider with fixtures turns up, because it
                // walks the object's components.
                if (!hooksRead) {
                    hooks = HooksOf(*pb.object);
                    hooksRead = true;
                }
                if (c->isTrigger) {
                    // A trigger area nobody listens to is nothing to the liquid.
                    if (!(hooks & (Component::kHookTriggerEnter | Component::kHookTriggerExit))) continue;
                    // Trigger areas skip the reach test on purpose. Dropping one the liquid has
                    // just left would leave its slot unseen and cleared below, and the exit would
                    // go unheard.
                    int slot = SlotFor(*c);
                    if (slot >= 0) Push(pb, *c, false, slot);
                    continue;
                }
                size_t first = obstacles_.size();
                Push(pb, *c, (hooks & Component::kHookCollisionEnter) != 0, -1);
                // Drop the shapes out of reach.
                size_t keep = first;
                // Compacts the three lists in step. `keep` never passes `k`, so no unread entry is
                // overwritten: with entries 4 to 6 added and 5 out of reach, 6 moves to 5 and the
                // size becomes 6.
                for (size_t k = first; k < obstacles_.size(); ++k) {
                    const LiquidObstacle& o = obstacles_[k];
                    if (o.upper.x < lo.x || o.lower.x > hi.x || o.upper.y < lo.y || o.lower.y > hi.y)
                        continue;
                    obstacles_[keep] = o;
                    obstacleColliders_[keep] = obstacleColliders_[k];
                    obstacleBodies_[keep] = obstacleBodies_[k];
                    ++keep;
                }
                obstacles_.resize(keep);
                obstacleColliders_.resize(keep);
                obstacleBodies_.resize(keep);
            }
        }
    }
    // Trigger areas that went away: their particles forget them, without hearing anything.
    for (int i = 0; i < 32; ++i)
        if (slots_[i].serial != 0 && !slots_[i].seen) {
            solver_.ClearTriggerSlot(i);
            slots_[i] = TriggerSlot{};
        }
}

void LiquidCoupling::Step(float dt) {
    Gather();
    if (solver_.count() == 0) {
        lastStepMs_ = 0.0;
        return;
    }
    for (size_t owner = 0; owner < emitters_.size(); ++owner)
        if (const LiquidEmitter* e = emitters_[owner].get())
            solver_.SetMixing(static_cast<int>(owner), e->mixing);
    // The time covers the solver alone, not Gather or the impulses below.
    auto start = std::chrono::steady_clock::now();
    solver_.Step(dt, world_.gravity(), obstacles_);
    lastStepMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const float mpu = world_.metersPerUnit();
    for (size_t k = 0; k < obstacles_.size(); ++k) {
        const LiquidObstacle& o = obstacles_[k];
        // Applying an impulse here also wakes the body, so a zero one is skipped to let untouched
        // bodies sleep.
        if (!o.dynamic || (o.impulse == glm::vec2(0.0f) && o.angularImpulse == 0.0f)) continue;
        b2Body* body = obstacleBodies_[k]->body;
        // Back from world units to metres: once for the linear impulse, twice for the angular one.
        // At 0.01 metres per unit, a linear impulse of 50 becomes 0.5.
        body->ApplyLinearImpulseToCenter(b2Vec2(o.impulse.x * mpu, o.impulse.y * mpu), true);
        body->ApplyAngularImpulse(o.angularImpulse * mpu * mpu, true);
    }
}

void LiquidCoupling::Deliver() {
    const auto& crossings = solver_.crossings();
    const auto& contacts = solver_.contacts();
    // Leaves before BeginDefer, so that call stays paired with EndDefer.
    if (crossings.empty() && contacts.empty()) return;
    // Callbacks may remove particles: indices hold until every event is out.
    solver_.BeginDefer();
    auto emitterOf = [&](uint32_t particle) -> LiquidEmitter* {
        int owner = solver_.owner(particle);
        return owner >= 0 && owner < static_cast<int>(emitters_.size()) ? emitters_[owner].get() : nullptr;
    };
    // Copies: a callback that pours or removes liquid must not move the lists under us.
    std::vector<LiquidSolver::Crossing> crossed(crossings.begin(), crossings.end());
    std::vector<LiquidSolver::Contact> touched(contacts.begin(), contacts.end());
    for (const LiquidSolver::Crossing& e : crossed) {
        // An earlier callback in this same pass may already have removed the particle.
        if (e.particle >= solver_.count() || !solver_.alive(e.particle)) continue;
        Handle<Collider2D> area = slots_[e.slot].collider;
        Collider2D* trigger = area.get();
        LiquidEmitter* emitter = emitterOf(e.particle);
        if (!trigger || !world_.InSimulation(trigger) || !emitter) continue;
        LiquidParticle* stand = emitter->BindStandIn(e.particle);
        if (!stand) continue;
        Handle<Collider2D> self = stand->collider();
        world_.CallListeners(trigger->gameObject(), [&](Component& c) {
            // Every listener of the area hears it, as with a body, even after one removed the drop.
            Collider2D* me = self.get();
            if (!me) return;
            if (e.enter)
                c.OnTriggerEnter2D(*me);
            else
                c.OnTriggerExit2D(*me);
        });
        if (LiquidEmitter* still = emitterOf(e.particle)) still->ReleaseStandIn();
    }
    for (const LiquidSolver::Contact& e : touched) {
        if (e.particle >= solver_.count() || !solver_.alive(e.particle) ||
            e.obstacle >= obstacleColliders_.size())
            continue;
        Collider2D* other = obstacleColliders_[e.obstacle].get();
        LiquidEmitter* emitter = emitterOf(e.particle);
        if (!other || !world_.InSimulation(other) || !emitter) continue;
        const LiquidObstacle& o = obstacles_[e.obstacle];
        // Velocity of the particle as seen from the collider, taken before any listener runs. A
        // drop at (0, -3) on a platform rising at (0, 1) gives (0, -4).
        glm::vec2 velocity = solver_.velocities()[e.particle] - o.VelocityAt(e.point);
        LiquidParticle* stand = emitter->BindStandIn(e.particle);
        if (!stand) continue;
        Handle<Collider2D> self = stand->collider();
        Handle<Collider2D> theirs = other;
        world_.CallListeners(other->gameObject(), [&](Component& c) {
            Collider2D* me = self.get();
            Collider2D* them = theirs.get();
            if (!me || !them) return;
            Collision2D col;
            // The listener sits on the solid object, so `collider` is the drop and `otherCollider`
            // the listener's own. A drop has no body, hence the null rigidbody.
            col.collider = me;
            col.otherCollider = them;
            col.rigidbody = nullptr;
            col.gameObject = me->gameObject();
            col.point = e.point;
            col.normal = -e.normal;  // from the particle towards the collider
            col.contactCount = 1;
            col.relativeVelocity = velocity;
            c.OnCollisionEnter2D(col);
        });
        if (LiquidEmitter* still = emitterOf(e.particle)) still->ReleaseStandIn();
    }
    solver_.EndDefer();
}

}  // namespace sip
