#pragma once
#include <glm/vec2.hpp>

namespace sip {

class Collider2D;
class Rigidbody2D;
class GameObject;

// A contact that began in the last physics step, as one of the two objects sees it. Delivered after
// the step; the pointers are valid for the duration of the callback only.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other object's collider
    Collider2D* otherCollider = nullptr;  // this object's collider
    Rigidbody2D* rigidbody = nullptr;     // the other object's body, null for a static collider
    GameObject* gameObject = nullptr;     // the other object
    glm::vec2 point{0.0f};                // world point of first touch (the middle of two points)
    glm::vec2 normal{0.0f};               // unit vector from the other collider towards this one
    int contactCount = 0;                 // touching points when the contact began (1 or 2)
    glm::vec2 relativeVelocity{0.0f};     // the other's velocity minus this one's, at first touch
};

}  // namespace sip
