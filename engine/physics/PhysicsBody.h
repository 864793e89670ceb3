#pragma once
#include <glm/vec3.hpp>
#include <vector>

class b2Body;

namespace sip {

class Collider2D;
class GameObject;
class PhysicsWorld;
class Rigidbody2D;
class Transform;

// The world's record of one object's Box2D body (internal to engine/physics). Every physics
// component of the object shares it; it goes when the last of them is removed.
struct PhysicsBody {
    PhysicsWorld* world = nullptr;
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // null: a static body holding plain colliders
    std::vector<Collider2D*> colliders;
    uint64_t version = 0;   // transform version the body last matched
    glm::vec3 scale{1.0f};  // lossy scale the fixtures were built with
    int layer = 0;          // object layer the fixtures were filtered with
    float angle = 0.0f;     // body angle (radians) last written to or read from the transform
    size_t index = 0;       // position in the world's list
    bool parked = false;    // object inactive: body kept but out of the simulation
};

}  // namespace sip
