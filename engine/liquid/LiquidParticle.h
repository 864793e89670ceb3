#pragma once
#include <cstddef>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/NotCopied.h"

namespace sip {

class LiquidEmitter;

// One drop of liquid: a pooled circle body tagged "Metaball_liquid" carrying the colour it was
// emitted with. Removing a drop means deactivating its object, which hands it back to its emitter's
// pool. Live drops are listed in LiquidRegistry for drawing.
class LiquidParticle final : public Component {
    SIP_COMPONENT(LiquidParticle)
  public:
    static constexpr const char* kTag = "Metaball_liquid";

    Color color;
    float radius = 0.1f;  // world units, as drawn and simulated

    LiquidEmitter* emitter() const;
    // True from the moment its emitter takes it back (Restore, or the emitter's own destruction)
    // until it is poured again: such a drop did not leave anywhere, whatever trigger exits its
    // deactivation or destruction causes.
    bool takenBack() const { return pool_->takenBack; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Internal: pool bookkeeping of LiquidEmitter and LiquidRegistry.
    void SetEmitter(LiquidEmitter* e);
    size_t registryIndex = static_cast<size_t>(-1);
    size_t poolIndex = static_cast<size_t>(-1);
    bool inFreeList = false;
    void MarkTakenBack() { pool_->takenBack = true; }

  private:
    struct Membership {
        Handle<LiquidEmitter> emitter;
        bool takenBack = false;
    };
    NotCopied<Membership> pool_;  // a copy is a drop of its own, outside any pool
};

}  // namespace sip
