#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace sip {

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
    float mpu = link_->body->world->metersPerUnit();
    b2Vec2 p(worldPoint.x * mpu, worldPoint.y * mpu);
    for (const b2Fixture* f : link_->fixtures)
        if (f->TestPoint(p)) return true;
    return false;
}

}  // namespace sip
