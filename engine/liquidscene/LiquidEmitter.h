#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/NotCopied.h"

namespace sip {

class GameObject;
class LiquidParticle;
class PhysicsWorld;

// Pours liquid into the physics world's particle liquid: while emitting, it places drops at its
// nozzle every physics step at `emissionRate`, side by side across `nozzleWidth` along its x axis,
// each only where it overlaps nothing solid and no other drop, and sends them off at
// `initialVelocity` turned by up to ±spread/2. At most `particleCount` of its drops are live at
// once. Drops are particles of the solver, not objects: moving or shaking the emitter never drags
// poured liquid along, and a drop costs no body and no scene object. One inactive stand-in object
// (tagged "Metaball_liquid", on the drops' layer) stands for a drop while a callback hears of it.
class LiquidEmitter final : public Component {
    SIP_COMPONENT(LiquidEmitter)
  public:
    // Content.
    float emissionRate = 120.0f;  // drops per second while emitting
    int particleCount = 500;      // most drops alive at once
    // Looping emitters pour until stopped, waiting for drops to come back when all are out. Others
    // pour `particleCount` drops after a Restore, then stop by themselves.
    bool looping = true;
    float particleRadius = 0.1f;             // world units, as drawn and as drops touch solids
    float nozzleWidth = 0.5f;                // world units along the emitter's x axis
    float particleDensity = 1.0f;            // kilograms per square world unit, for pushing bodies
    glm::vec2 initialVelocity{0.0f, -3.0f};  // world units per second, in the emitter's axes
    float spread = 10.0f;                    // degrees
    int layer = 0;                           // physics layer of the drops
    Color fillColor = Color::White();        // colour of the drops emitted from now on
    // How fast its drops even out their colour with the drops they touch (the share of a
    // difference a second; 0 keeps colours in layers), from the next step on.
    float mixing = 0.0f;

    void StartEmitting();  // again while emitting: carries on
    void StopEmitting();   // drops already out stay
    void SetFillColor(Color color) { fillColor = color; }
    Color GetFillColor() const { return fillColor; }
    // Stops and takes back every drop of this emitter at once (no trigger area hears them leave),
    // and resets the counters.
    void Restore();

    bool emitting() const { return run_->emitting; }
    int liveCount() const;
    int emittedCount() const { return run_->emitted; }  // since the last Restore

    void FixedUpdate() override;
    void OnDestroy() override;

    // Internal, for the physics world's liquid: the stand-in bound to drop `index` (active until
    // released), or null when it cannot be made.
    LiquidParticle* BindStandIn(uint32_t index);
    void ReleaseStandIn();

  private:
    int SlotCount() const;
    void PlanRows(float apart);
    float Apart(const PhysicsWorld& world) const;
    bool Join(PhysicsWorld& world);
    bool EmitOne(PhysicsWorld& world);

    // The rows of one step: distances ahead of the nozzle along the jet.
    static constexpr int kMaxRows = 8;
    static constexpr float kFreshJet = 1e6f;  // a new jet's first row leaves at the nozzle
    // Its place in the liquid and the emission under way; a copy starts with none.
    struct Run {
        PhysicsWorld* world = nullptr;  // the world whose liquid holds our drops
        int owner = -1;
        Handle<GameObject> standIn;
        bool emitting = false;
        int emitted = 0;
        float budget = 0.0f;
        int nextSlot = 0;
        float rows[kMaxRows]{};
        int rowCount = 0;
        float lead = 0.0f;
    };
    NotCopied<Run> run_;
};

}  // namespace sip
