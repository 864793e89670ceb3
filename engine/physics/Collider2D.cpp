/*
 * Ties a collider's life cycle to the physics world and answers shape questions from its Box2D
 * fixtures. Enabling asks the world to link it to a body and build fixtures; while that link has
 * no body, the other methods do nothing or return an empty answer. Queries first let the world
 * settle recent additions, then convert between world units and Box2D metres.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace sip {
namespace {
constexpr float kRadPerDeg = 3.14159265358979f / 180.0f;
}

void Collider2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AttachCollider(*this);
}

void Collider2D::OnDisable() {
    if (!link_->body) return;
    GameObject* go = gameObject();
    // An object going inactive keeps its shapes on the parked body; a switched-off or dying
    // collider loses them.
    bool park = !go->activeInHierarchy() && !go->destroyPending() && enabled();
    link_->body->world->DetachCollider(*this, park);
}

// A collider parked by an earlier disable still has its body link, so destruction has to take its
// shapes off for good.
void Collider2D::OnDestroy() {
    if (link_->body) link_->body->world->DetachCollider(*this, false);
}

void Collider2D::Refresh() {
    if (link_->body) link_->body->world->RebuildCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return link_->body ? link_->body->rigidbody : nullptr;
}

bool Collider2D::inSimulation() const {
    return link_->body && !link_->body->parked;
}

bool Collider2D::OverlapPoint(glm::vec2 worldPoint) const {
    if (!inSimulation()) return false;
    // This may rebuild the fixtures, so it has to run before the loop reads their list.
    link_->body->world->SettleAdded();
    float mpu = link_->body->world->metersPerUnit();
    b2Vec2 p(worldPoint.x * mpu, worldPoint.y * mpu);
    for (const b2Fixture* f : link_->fixtures)
        if (f->TestPoint(p)) return true;
    return false;
}

Bounds Collider2D::bounds() const {
    Bounds b;
    const Transform& t = transform();
    b.center = t.position();
    if (!inSimulation()) return b;
    link_->body->world->SettleAdded();
    if (link_->fixtures.empty()) return b;
    // The object's transform rather than the body's: the body follows it only at the next step.
    float mpu = link_->body->world->metersPerUnit();
    // Only place and rotation go in here, since the scale and offset are already part of the
    // fixtures' own coordinates.
    b2Transform at(b2Vec2(b.center.x * mpu, b.center.y * mpu), b2Rot(t.rotation() * kRadPerDeg));
    b2AABB box;
    bool first = true;
    for (const b2Fixture* f : link_->fixtures) {
        const b2Shape* shape = f->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB a;
            shape->ComputeAABB(&a, at, child);
            if (first)
                box = a;
            else
                box.Combine(a);
            first = false;
        }
    }
    if (first) return b;  // shapes without children
    // Back from metres to world units: at 4 metres per unit, edges at 4 and 12 give centre 2 and
    // size 2.
    b.center = {(box.lowerBound.x + box.upperBound.x) * 0.5f / mpu,
                (box.lowerBound.y + box.upperBound.y) * 0.5f / mpu, b.center.z};
    b.size = {(box.upperBound.x - box.lowerBound.x) / mpu, (box.upperBound.y - box.lowerBound.y) / mpu, 0.0f};
    return b;
}

}  // namespace sip
