/*
 * Bind ties the component to one solver drop by index, and OnDisable removes that drop while the
 * tie lasts.
 */
#include "engine/liquid/LiquidParticle.h"

#include "engine/core/GameObject.h"
#include "engine/liquid/LiquidEmitter.h"
#include "engine/liquid/LiquidSolver.h"
#include "engine/physics/Collider2D.h"

namespace sip {

LiquidEmitter* LiquidParticle::emitter() const {
    return emitter_.get();
}

void LiquidParticle::SetEmitter(LiquidEmitter* e) {
    emitter_ = e;
}

Collider2D* LiquidParticle::collider() const {
    return gameObject()->GetComponent<Collider2D>();
}

// The index holds only until an erase in the solver moves its last drop into the gap.
void LiquidParticle::Bind(LiquidSolver* solver, uint32_t index) {
    solver_ = solver;
    index_ = index;
}

void LiquidParticle::OnDisable() {
    // Removing the stand-in's drop: it leaves the solver and its emitter's count.
    if (LiquidSolver* s = solver_) {
        // Unbound first, so a repeated call removes nothing.
        solver_ = nullptr;
        s->Remove(index_);
    }
}

}  // namespace sip
