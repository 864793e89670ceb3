#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace sip {

Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      offset(other.offset),
      isTrigger(other.isTrigger),
      density(other.density),
      material(other.material) {}

void Collider2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AttachCollider(*this);
}

void Collider2D::OnDisable() {
    if (!body_) return;
    GameObject* go = gameObject();
    // An object going inactive keeps its shapes on the parked body; a switched-off or dying
    // collider loses them.
    bool park = !go->activeInHierarchy() && !go->destroyPending() && enabled();
    body_->world->DetachCollider(*this, park);
}

void Collider2D::OnDestroy() {
    if (body_) body_->world->DetachCollider(*this, false);
}

void Collider2D::Refresh() {
    if (body_) body_->world->RebuildCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return body_ ? body_->rigidbody : nullptr;
}

bool Collider2D::inSimulation() const {
    return body_ && !body_->parked;
}

bool Collider2D::OverlapPoint(glm::vec2 worldPoint) const {
    if (!inSimulation()) return false;
    float mpu = body_->world->metersPerUnit();
    b2Vec2 p(worldPoint.x * mpu, worldPoint.y * mpu);
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(p)) return true;
    return false;
}

}  // namespace sip
