#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

namespace sip {

// One solid or trigger shape as the liquid solver sees it, in world units: a convex polygon (up to
// 8 points, counter-clockwise, with outward normals), a circle or a two-sided segment. The physics
// coupling fills these from the colliders each step; the solver adds what the liquid did to it.
struct LiquidObstacle {
    enum class Kind : uint8_t { Polygon, Circle, Segment };
    static constexpr int kMaxPoints = 8;

    Kind kind = Kind::Polygon;
    int count = 0;  // polygon points, 2 for a segment
    glm::vec2 points[kMaxPoints]{};
    glm::vec2 normals[kMaxPoints]{};
    glm::vec2 center{0.0f};              // circle centre
    float radius = 0.0f;                 // circle radius
    glm::vec2 lower{0.0f}, upper{0.0f};  // bounding box

    // Which particle layers (bits) touch it.
    uint32_t layers = ~0u;
    bool trigger = false;
    // A trigger's slot in the particles' membership bits (0..31), or -1 when nobody listens.
    int triggerSlot = -1;
    // Report contact beginnings with it.
    bool reportContacts = false;
    // Identifies the collider across steps, for telling a new contact from a lasting one.
    uint32_t key = 0;
    float friction = 0.0f;

    // The body it sits on: pushed by the liquid when dynamic; its motion carries the liquid along.
    bool dynamic = false;
    glm::vec2 bodyCenter{0.0f};  // centre of mass
    glm::vec2 bodyVelocity{0.0f};
    float bodyAngularVelocity = 0.0f;  // radians per second
    // Of a dynamic body: this shape's share of its mass (kg) and rotational inertia about
    // bodyCenter (kg units^2), and the shape's area (units^2), for floating and drag.
    float bodyMass = 0.0f;
    float bodyInertia = 0.0f;
    float area = 0.0f;

    // Output of a step: the momentum the liquid gave the body (kg units/s: buoyancy and drag) and
    // its moment about bodyCenter.
    glm::vec2 impulse{0.0f};
    float angularImpulse = 0.0f;

    glm::vec2 VelocityAt(glm::vec2 p) const {
        glm::vec2 r = p - bodyCenter;
        return bodyVelocity + glm::vec2(-r.y, r.x) * bodyAngularVelocity;
    }
};

}  // namespace sip
