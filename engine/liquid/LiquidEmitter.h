#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/NotCopied.h"
#include "engine/physics/PhysicsMaterial2D.h"

namespace sip {

class LiquidParticle;
class PhysicsWorld;

// Pours liquid: while emitting, it places circle bodies (LiquidParticle) at its nozzle every physics
// step at `emissionRate`, side by side across `nozzleWidth` along its x axis, each only where it
// overlaps nothing solid, and sends them off at `initialVelocity` turned by up to ±spread/2. The
// drops are pooled: at most `particleCount` exist, an inactive one is reused before a new one is
// made, so once the pool is warm emitting allocates nothing. Drops are root objects of the
// emitter's scene, so moving or shaking the emitter never drags poured liquid along.
class LiquidEmitter final : public Component {
    SIP_COMPONENT(LiquidEmitter)
  public:
    // Content.
    float emissionRate = 120.0f;  // drops per second while emitting
    int particleCount = 500;      // most drops alive at once, and the size the pool grows to
    // Looping emitters pour until stopped, waiting for drops to come back when all are out. Others
    // pour `particleCount` drops after a Restore, then stop by themselves.
    bool looping = true;
    float particleRadius = 0.1f;  // world units
    float nozzleWidth = 0.5f;     // world units along the emitter's x axis
    PhysicsMaterial2D particleMaterial{0.05f, 0.0f};
    float particleDensity = 1.0f;            // kilograms per square world unit
    float particleDamping = 0.2f;            // linear damping; calms the surface
    glm::vec2 initialVelocity{0.0f, -3.0f};  // world units per second, in the emitter's axes
    float spread = 10.0f;                    // degrees
    int layer = 0;                           // physics layer of the drops
    Color fillColor = Color::White();        // colour of the drops emitted from now on

    void StartEmitting();  // again while emitting: carries on
    void StopEmitting();   // drops already out stay
    void SetFillColor(Color color) { fillColor = color; }
    Color GetFillColor() const { return fillColor; }
    // Stops, makes every drop of this emitter inactive and resets the counters.
    void Restore();

    bool emitting() const { return run_->emitting; }
    int liveCount() const { return run_->live; }
    int emittedCount() const { return run_->emitted; }  // since the last Restore
    size_t poolSize() const { return run_->pool.size(); }

    void FixedUpdate() override;
    void OnDestroy() override;

    // Internal: LiquidParticle reports its state changes.
    void Taken(LiquidParticle& p);
    void Returned(LiquidParticle& p);
    void Forget(LiquidParticle& p);

  private:
    int SlotCount() const;
    bool EmitOne(PhysicsWorld& world);
    LiquidParticle* NextFree();
    LiquidParticle* MakeParticle();

    // Its drops and the emission under way; a copy starts with none.
    struct Run {
        std::vector<Handle<LiquidParticle>> pool;
        std::vector<Handle<LiquidParticle>> free;
        bool emitting = false;
        int live = 0;
        int emitted = 0;
        float budget = 0.0f;
        int nextSlot = 0;
    };
    NotCopied<Run> run_;
};

}  // namespace sip
