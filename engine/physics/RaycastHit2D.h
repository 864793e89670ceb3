#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Handle.h"
#include "engine/physics/Collider2D.h"

namespace sip {

// One hit of a ray cast or point query. Empty (false) when nothing was hit. The collider is held by
// handle, so a hit kept across frames reads empty once its collider is gone.
struct RaycastHit2D {
    Handle<Collider2D> collider;
    glm::vec2 point{0.0f};   // world point where the ray entered the collider
    glm::vec2 normal{0.0f};  // surface normal there (against the ray for a start inside)
    float distance = 0.0f;   // world units from the ray's origin
    float fraction = 0.0f;   // distance as a share of the cast length

    explicit operator bool() const { return static_cast<bool>(collider); }
};

}  // namespace sip
