#pragma once
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/NotCopied.h"

namespace sip {

class Collider2D;
class LiquidEmitter;
class LiquidSolver;

// A drop of liquid as scene code meets it: tagged "Metaball_liquid", removed by deactivating its
// object. The drops themselves live in the physics world's liquid solver; when one has something to
// report (it left a trigger area, it touched a collider), its emitter's stand-in object carries this
// component bound to that drop for the length of the callback, so deactivating the object removes
// the drop. A LiquidParticle on an object of its own (a body of its own) is a drop outside any
// emitter and is removed the same way.
class LiquidParticle final : public Component {
    SIP_COMPONENT(LiquidParticle)
  public:
    static constexpr const char* kTag = "Metaball_liquid";

    Color color;
    float radius = 0.1f;  // world units

    LiquidEmitter* emitter() const;
    // The collider that callbacks see as the drop's.
    Collider2D* collider() const;

    void OnDisable() override;

    // Internal: the emitter binds its stand-in to one drop of the solver.
    void SetEmitter(LiquidEmitter* e);
    void Bind(LiquidSolver* solver, uint32_t index);
    void Unbind() { drop_->solver = nullptr; }
    bool bound() const { return drop_->solver != nullptr; }

  private:
    struct Binding {
        Handle<LiquidEmitter> emitter;
        LiquidSolver* solver = nullptr;
        uint32_t index = 0;
    };
    NotCopied<Binding> drop_;  // a copy is a drop of its own, bound to nothing
};

}  // namespace sip
