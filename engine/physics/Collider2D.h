#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Fixture;

namespace sip {

struct PhysicsBody;
class Rigidbody2D;

// Collects a collider's shapes in its object's local space (world units, before scale).
class ShapeSink {
  public:
    virtual ~ShapeSink() = default;
    virtual void Circle(glm::vec2 center, float radius) = 0;
    // A convex polygon of 3 to 8 points in either winding.
    virtual void ConvexPolygon(const std::vector<glm::vec2>& points) = 0;
    // A line segment that collides on both sides.
    virtual void Segment(glm::vec2 a, glm::vec2 b) = 0;
};

// Base of the 2D colliders: a shape on its object's body (the Rigidbody2D of the same object, or a
// static body of its own), moved by `offset` and scaled with the transform. A trigger area reports
// what enters and leaves instead of pushing it. The component's enabled switch adds and removes the
// shape. Fields are content; after changing them on an enabled collider call Refresh(). Fields set
// right after AddComponent are taken up before the next step or query without it.
class Collider2D : public Component {
  public:
    glm::vec2 offset{0.0f};
    bool isTrigger = false;
    // Kilograms per square world unit, used when the body's mass is automatic.
    float density = 1.0f;
    PhysicsMaterial2D material;

    void Refresh();

    // The Rigidbody2D whose body this collider is on, or null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the shape is in the simulation right now.
    bool inSimulation() const;
    // Whether a world point lies inside the shape.
    bool OverlapPoint(glm::vec2 worldPoint) const;
    // The shape's world-space box at the object's current place (offset, rotation and scale
    // included); size 0 at the object's position while the shape is out of the simulation.
    Bounds bounds() const;
    // Order of enabling, for stable query results.
    uint32_t serial() const { return link_->serial; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

    virtual void BuildShapes(ShapeSink& sink) const = 0;

    // Internal.
    PhysicsBody* physicsBody() const { return link_->body; }
    void SetPhysicsBody(PhysicsBody* b) { link_->body = b; }
    std::vector<b2Fixture*>& fixtures() { return link_->fixtures; }
    const std::vector<b2Fixture*>& fixtures() const { return link_->fixtures; }
    void SetSerial(uint32_t s) { link_->serial = s; }
    // What the fixtures were built from (shapes, offset, surface), to notice fields set after adding.
    uint64_t builtFrom() const { return link_->builtFrom; }
    void SetBuiltFrom(uint64_t signature) { link_->builtFrom = signature; }

  private:
    struct Link {
        PhysicsBody* body = nullptr;
        std::vector<b2Fixture*> fixtures;
        uint32_t serial = 0;
        uint64_t builtFrom = 0;
    };
    NotCopied<Link> link_;  // its shapes in the physics world, made when enabled
};

}  // namespace sip
