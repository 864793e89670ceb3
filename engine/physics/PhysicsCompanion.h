#pragma once

namespace sip {

// Something simulated beside a PhysicsWorld's bodies that moves against them (the liquid): the
// world steps it after Box2D each step and has it deliver its callbacks after the bodies' own.
// The world owns it; the layer above physics that made it finds it again through the world.
class PhysicsCompanion {
  public:
    virtual ~PhysicsCompanion() = default;
    virtual void Step(float dt) = 0;
    virtual void Deliver() = 0;
};

}  // namespace sip
