#pragma once
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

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

    LiquidParticle() = default;
    // A copy is a drop of its own, bound to nothing.
    LiquidParticle(const LiquidParticle& other)
        : Component(other), color(other.color), radius(other.radius) {}

    Color color;
    float radius = 0.1f;  // world units

    LiquidEmitter* emitter() const;
    // The collider that callbacks see as the drop's.
    Collider2D* collider() const;

    void OnDisable() override;

    // Internal: the emitter binds its stand-in to one drop of the solver.
    void SetEmitter(LiquidEmitter* e);
    void Bind(LiquidSolver* solver, uint32_t index);
    void Unbind() { solver_ = nullptr; }
    bool bound() const { return solver_ != nullptr; }

  private:
    Handle<LiquidEmitter> emitter_;
    LiquidSolver* solver_ = nullptr;
    uint32_t index_ = 0;
};

}  // namespace sip
