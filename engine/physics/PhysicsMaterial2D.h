#pragma once

namespace sip {

// Surface of a collider. Friction: 0 slides freely, 1 grips; bounciness: 0 stops dead, 1 bounces
// back fully. When two colliders touch, the contact uses the geometric mean of the frictions and
// the larger bounciness.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

}  // namespace sip
