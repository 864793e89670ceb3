#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/liquid/LiquidObstacle.h"
#include "engine/liquid/LiquidSolver.h"
#include "engine/liquidscene/LiquidView.h"
#include "engine/physics/PhysicsCompanion.h"

namespace sip {

class Collider2D;
class LiquidEmitter;
class PhysicsWorld;
struct PhysicsBody;

// Joins a PhysicsWorld's particle liquid to its Box2D bodies, as the world's companion. After
// each Box2D step it hands the solver every collider near the liquid as an obstacle, steps it, gives
// dynamic bodies the push of the liquid, and then reports what the particles did the way bodies
// report it: trigger areas hear particles enter and leave, colliders hear contacts begin. A
// particle is reported through its emitter's stand-in object, tagged and layered as its drops, so
// callbacks read it as any other object and remove it by deactivating that object.
class LiquidCoupling final : public PhysicsCompanion {
  public:
    explicit LiquidCoupling(PhysicsWorld& world);

    // The liquid of `world`, made on first use (an emitter joining it).
    static LiquidCoupling& Of(PhysicsWorld& world);
    // The liquid of `world`, or null while it has none.
    static LiquidCoupling* Find(const PhysicsWorld* world);

    LiquidSolver& solver() { return solver_; }
    const LiquidSolver& solver() const { return solver_; }
    LiquidView view() const { return {solver_.positions(), solver_.radii(), solver_.colors()}; }

    // An emitter pours into the solver as one owner.
    int AddEmitter(LiquidEmitter& emitter, float density);
    void RemoveEmitter(int owner);
    // The emitter pouring as `owner`, or null.
    LiquidEmitter* emitter(int owner) const;

    // Steps the liquid `dt` seconds after Box2D has stepped; events wait for Deliver.
    void Step(float dt) override;
    // Hands the last step's events to the components; callbacks may remove particles.
    void Deliver() override;
    double lastStepMs() const { return lastStepMs_; }

  private:
    struct TriggerSlot {
        uint32_t serial = 0;
        Handle<Collider2D> collider;
        bool seen = false;
    };
    void Gather();
    void Push(PhysicsBody& pb, Collider2D& c, bool reportContacts, int triggerSlot);
    int SlotFor(Collider2D& c);

    PhysicsWorld& world_;
    LiquidSolver solver_;
    std::vector<LiquidObstacle> obstacles_;
    std::vector<Handle<Collider2D>> obstacleColliders_;
    std::vector<PhysicsBody*> obstacleBodies_;
    TriggerSlot slots_[32];
    std::vector<Handle<LiquidEmitter>> emitters_;
    double lastStepMs_ = 0.0;
};

}  // namespace sip
