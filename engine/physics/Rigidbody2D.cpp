/*
 * Forwards calls on the component to a Box2D body reached through link_, which the physics world
 * attaches in OnEnable and detaches in OnDisable or OnDestroy. b2body() is the gate for the motion
 * calls: it gives null while there is no body, while the body is parked, or while another
 * rigidbody drives it. Without a body, velocities go to the pending fields, whereas forces,
 * impulses and torques are dropped. World units become metres on the way in and are divided back
 * on the way out.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace sip {
namespace {
constexpr float kDegPerRad = 57.29577951308232f;
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AttachRigidbody(*this);
}

void Rigidbody2D::OnDisable() {
    if (!link_->body) return;
    GameObject* go = gameObject();
    // Parking is asked for only when the object went inactive while this component stayed enabled.
    // Switching the component off or destroying the object detaches without parking.
    bool park = !go->activeInHierarchy() && !go->destroyPending() && enabled();
    link_->body->world->DetachRigidbody(*this, park);
}

void Rigidbody2D::OnDestroy() {
    // A body can still be linked after OnDisable, for instance a parked one, so it is let go here
    // for good.
    if (link_->body) link_->body->world->DetachRigidbody(*this, false);
}

void Rigidbody2D::Refresh() {
    // Unlike b2body(), this does not test parked, so changed fields reach a parked body too.
    if (link_->body && link_->body->rigidbody == this) link_->body->world->ApplyRigidbody(*this);
}

b2Body* Rigidbody2D::b2body() const {
    return link_->body && !link_->body->parked && link_->body->rigidbody == this ? link_->body->body
                                                                                 : nullptr;
}

bool Rigidbody2D::inSimulation() const {
    return b2body() != nullptr;
}

glm::vec2 Rigidbody2D::velocity() const {
    if (b2Body* b = b2body()) {
        b2Vec2 v = b->GetLinearVelocity();
        float mpu = link_->body->world->metersPerUnit();
        // At 0.5 metres per unit, a body moving at 3 m/s reads as 6 units per second.
        return {v.x / mpu, v.y / mpu};
    }
    return pendingVelocity_;
}

void Rigidbody2D::SetVelocity(glm::vec2 v) {
    if (b2Body* b = b2body()) {
        float mpu = link_->body->world->metersPerUnit();
        b->SetLinearVelocity(b2Vec2(v.x * mpu, v.y * mpu));
    } else {
        pendingVelocity_ = v;
    }
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* b = b2body()) return b->GetAngularVelocity() * kDegPerRad;
    return pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (b2Body* b = b2body())
        b->SetAngularVelocity(degreesPerSecond / kDegPerRad);
    else
        pendingAngularVelocity_ = degreesPerSecond;
}

void Rigidbody2D::AddForce(glm::vec2 force) {
    if (b2Body* b = b2body()) {
        float mpu = link_->body->world->metersPerUnit();
        // The true wakes a sleeping body; Box2D would otherwise ignore the force.
        b->ApplyForceToCenter(b2Vec2(force.x * mpu, force.y * mpu), true);
    }
}

void Rigidbody2D::AddImpulse(glm::vec2 impulse) {
    if (b2Body* b = b2body()) {
        float mpu = link_->body->world->metersPerUnit();
        b->ApplyLinearImpulseToCenter(b2Vec2(impulse.x * mpu, impulse.y * mpu), true);
    }
}

void Rigidbody2D::AddTorque(float torque) {
    if (b2Body* b = b2body()) {
        float mpu = link_->body->world->metersPerUnit();
        // Torque is force times distance and both scale with the unit, hence the square: at 0.5
        // metres per unit the factor is 0.25.
        b->ApplyTorque(torque * mpu * mpu, true);
    }
}

bool Rigidbody2D::IsAwake() const {
    b2Body* b = b2body();
    return b && b->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (b2Body* b = b2body()) b->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (b2Body* b = b2body()) b->SetAwake(false);
}

float Rigidbody2D::actualMass() const {
    b2Body* b = b2body();
    return b ? b->GetMass() : 0.0f;
}

}  // namespace sip
