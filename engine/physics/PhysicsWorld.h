#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsCompanion.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit2D.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace sip {

class Collider2D;
class Component;
class GameObject;
class Rigidbody2D;
class Transform;
class ContactBridge;
class LiquidCoupling;
struct PhysicsBody;

// The 2D physics of one engine, on Box2D: add it with `engine.AddSystem<PhysicsWorld>(settings)`
// before scenes load. Each fixed step it moves bodies that game code moved through their transforms,
// steps Box2D, writes dynamic and kinematic bodies back to their transforms, then delivers trigger
// enter/exit and contact-begin callbacks to the components of both objects. Nothing of the game runs
// inside Box2D: callbacks are queued and handed out after the step, so a callback may destroy or
// deactivate anything.
//
// A collider whose own object has no enabled Rigidbody2D sits on a static body of its own. Bodies
// exist while their components are enabled on active objects; deactivating an object parks its body
// (kept, out of the simulation) so pooled objects come back without allocating.
//
// Colliders leaving a trigger area because they are disabled, deactivated or destroyed are reported
// as leaving at once (the trigger's components hear OnTriggerExit2D while the leaving collider still
// exists). Re-enabling a trigger area reports everything inside it as entering on the next step.
// Callbacks reach enabled components of active objects only.
class PhysicsWorld final : public EngineSystem {
  public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of the current engine, or null when it has none.
    static PhysicsWorld* Current();

    const PhysicsSettings& settings() const { return settings_; }

    // World units per second squared. A change wakes every sleeping body.
    glm::vec2 gravity() const { return settings_.gravity; }
    void SetGravity(glm::vec2 gravity);

    void SetIterations(int velocityIterations, int positionIterations);
    void SetAllowSleeping(bool allow);
    void SetContinuousPhysics(bool continuous);

    // The layer collision matrix (also applies to trigger areas). Changes take effect on the next step.
    bool GetIgnoreLayerCollision(int a, int b) const { return !matrix_.Collides(a, b); }
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    // By layer names (engine/core/Layers); unknown names change nothing and log a warning.
    void IgnoreLayerCollision(std::string_view a, std::string_view b, bool ignore = true);
    LayerMask GetLayerCollisionMask(int layer) const { return matrix_.MaskOf(layer); }
    void SetLayerCollisionMask(int layer, LayerMask mask);
    const LayerCollisionMatrix& layerCollisionMatrix() const { return matrix_; }

    // Queries, in world units, against colliders of the layers in `mask` that are in the simulation.
    // The first collider under a point: the one with the lowest z, then the earliest enabled.
    Collider2D* OverlapPoint(glm::vec2 point, LayerMask mask = LayerMask::All()) const;
    std::vector<Collider2D*> OverlapPointAll(glm::vec2 point, LayerMask mask = LayerMask::All()) const;
    // The first collider overlapping a circle (same order as OverlapPoint); `hitTriggers` false
    // leaves trigger areas out whatever the settings say.
    Collider2D* OverlapCircle(glm::vec2 center, float radius, LayerMask mask = LayerMask::All()) const {
        return OverlapCircle(center, radius, mask, settings_.queriesHitTriggers);
    }
    Collider2D* OverlapCircle(glm::vec2 center, float radius, LayerMask mask, bool hitTriggers) const;
    // The nearest hit along a ray of `distance` world units. A zero direction asks for the collider
    // under `origin` (a hit at the origin).
    RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = kInfinity,
                         LayerMask mask = LayerMask::All()) const;
    // Every collider along the ray, nearest first, one hit each.
    std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance = kInfinity,
                                         LayerMask mask = LayerMask::All()) const;
    static constexpr float kInfinity = 1e30f;

    // Diagnostics.
    int bodyCount() const;
    int awakeBodyCount() const;
    int contactCount() const;
    uint64_t stepCount() const { return stepCount_; }
    // Milliseconds Box2D itself took in the last step (for profiling against the whole step).
    double lastSolverMs() const { return lastSolverMs_; }

    // What moves beside the bodies (the liquid, engine/liquidscene): null until one is set.
    PhysicsCompanion* companion() const { return companion_.get(); }
    void SetCompanion(std::unique_ptr<PhysicsCompanion> companion) { companion_ = std::move(companion); }

    void FixedStep() override;

    // The step that FixedStep runs, for benchmarks and tools that drive the world without the frame
    // loop: sync moved transforms, simulate `dt` seconds, write back, deliver callbacks.
    void Simulate(float dt);

    // ---- internal: used by the physics components ----
    void AttachCollider(Collider2D& collider);
    // `park` keeps the fixtures on a parked body (the object is being deactivated).
    void DetachCollider(Collider2D& collider, bool park);
    void AttachRigidbody(Rigidbody2D& rigidbody);
    void DetachRigidbody(Rigidbody2D& rigidbody, bool park);
    // Re-create a collider's fixtures after its shape fields changed.
    void RebuildCollider(Collider2D& collider);
    // Push a rigidbody's fields to its body.
    void ApplyRigidbody(Rigidbody2D& rigidbody);
    // Components enabled since the last step get the fields that were set after AddComponent.
    void SettleAdded();
    float metersPerUnit() const { return mpu_; }
    b2World& b2world() { return *world_; }
    bool delivering() const { return delivering_ > 0; }

  private:
    friend class ContactBridge;
    friend class LiquidCoupling;

    enum class EventKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    struct Event {
        EventKind kind;
        int points = 0;
        Handle<Collider2D> a, b;
        uint64_t pair = 0;
        glm::vec2 point{0.0f}, normal{0.0f};  // normal from a towards b
        glm::vec2 velocityA{0.0f}, velocityB{0.0f};
    };
    struct TriggerPair {
        int touching = 0;
        bool reported = false;
    };

    PhysicsBody* BodyFor(GameObject& object, Rigidbody2D* rigidbody);
    void CreateB2Body(PhysicsBody& pb);
    void ReleaseBodyIfUnused(PhysicsBody& pb);
    void Park(PhysicsBody& pb);
    void Unpark(PhysicsBody& pb);
    void DestroyFixtures(Collider2D& collider);
    void CreateFixtures(Collider2D& collider);
    void ApplyBodyType(PhysicsBody& pb);
    void ApplyMass(PhysicsBody& pb);
    void SyncFromTransform(PhysicsBody& pb, bool force);
    void WakeAround(b2Fixture& fixture);
    void WakeAll();
    void RefilterAll();
    void DeliverPending();
    void Dispatch(const Event& e);
    template <class F>
    void ForEachListener(GameObject* object, F call);
    void CallListeners(GameObject* object, const std::function<void(Component&)>& call);
    bool InSimulation(const Collider2D* c) const;
    static uint64_t PairKey(const Collider2D& a, const Collider2D& b);

    // Called from Box2D's callbacks: record only.
    void OnBegin(b2Fixture* fa, b2Fixture* fb, const b2Contact& contact);
    void OnEnd(b2Fixture* fa, b2Fixture* fb);
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) const;

    PhysicsSettings settings_;
    float mpu_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactBridge> bridge_;
    std::unique_ptr<PhysicsCompanion> companion_;
    LayerCollisionMatrix matrix_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<Event> events_;
    std::unordered_map<uint64_t, TriggerPair> triggerPairs_;
    std::unordered_map<uint64_t, int> compoundPairs_;
    std::vector<Handle<Component>> listenerScratch_;
    // Enabled since the last step: their fields may still change before anything reads them.
    std::vector<Handle<Collider2D>> addedColliders_;
    std::vector<Handle<Rigidbody2D>> addedRigidbodies_;
    glm::vec2 gravityAtLastWake_;
    uint32_t nextSerial_ = 1;
    uint64_t stepCount_ = 0;
    uint64_t layerChangesSeen_ = 0;
    double lastSolverMs_ = 0.0;
    int delivering_ = 0;
    bool stepping_ = false;
    bool movedByGame_ = false;
};

}  // namespace sip
