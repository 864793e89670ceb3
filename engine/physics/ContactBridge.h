#pragma once
#include <box2d/box2d.h>

namespace sip {

class PhysicsWorld;

// Box2D's listener and filter for one PhysicsWorld. Box2D calls these in the middle of its step, so
// they only record what happened; the world hands it to components once the step is over.
class ContactBridge final : public b2ContactListener, public b2ContactFilter {
  public:
    explicit ContactBridge(PhysicsWorld& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

  private:
    PhysicsWorld& world_;
};

}  // namespace sip
