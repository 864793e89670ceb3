#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"

class b2Body;

namespace sip {

struct PhysicsBody;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Makes its object a simulated body: dynamic (moved by forces and contacts), kinematic (moved by its
// velocity only, pushes dynamic bodies) or static. The body follows the transform when game code
// moves it and writes its pose back after every step. Fields are content; after changing them on
// an enabled body call Refresh(). Fields set right after AddComponent are taken up at the next step.
class Rigidbody2D final : public Component {
    SIP_COMPONENT(Rigidbody2D)
  public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    // Total mass in kilograms; with useAutoMass the colliders' densities decide instead.
    float mass = 1.0f;
    bool useAutoMass = false;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float gravityScale = 1.0f;
    bool freezeRotation = false;
    bool canSleep = true;

    void Refresh();

    // World units per second; degrees per second. Readable and writable before the body exists.
    glm::vec2 velocity() const;
    void SetVelocity(glm::vec2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Newtons in world units (mass times world units per second squared), at the centre of mass.
    void AddForce(glm::vec2 force);
    void AddImpulse(glm::vec2 impulse);
    void AddTorque(float torque);
    bool IsAwake() const;
    void WakeUp();
    void Sleep();
    // The mass the body actually has (useAutoMass included); 0 before it exists or when not dynamic.
    float actualMass() const;
    bool inSimulation() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal.
    PhysicsBody* physicsBody() const { return link_->body; }
    void SetPhysicsBody(PhysicsBody* b) { link_->body = b; }
    b2Body* b2body() const;

  private:
    struct Link {
        PhysicsBody* body = nullptr;
    };
    NotCopied<Link> link_;  // the body in the physics world, made when enabled
    glm::vec2 pendingVelocity_{0.0f};
    float pendingAngularVelocity_ = 0.0f;
};

}  // namespace sip
