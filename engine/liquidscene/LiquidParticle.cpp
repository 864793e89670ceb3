/*
 * Forwards a drop's component calls to the binding it holds, a solver pointer plus an index, so
 * that disabling the component takes the bound drop out of that solver.
 */
#include "engine/liquidscene/LiquidParticle.h"

#include "engine/core/GameObject.h"
#include "engine/liquid/LiquidSolver.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/physics/Collider2D.h"

namespace sip {

LiquidEmitter* LiquidParticle::emitter() const {
    return drop_->emitter.get();
}

void LiquidParticle::SetEmitter(LiquidEmitter* e) {
    drop_->emitter = e;
}

Collider2D* LiquidParticle::collider() const {
    return gameObject()->GetComponent<Collider2D>();
}

void LiquidParticle::Bind(LiquidSolver* solver, uint32_t index) {
    drop_->solver = solver;
    drop_->index = index;
}

void LiquidParticle::OnDisable() {
    // Removing the stand-in's drop: it leaves the solver and its emitter's count.
    if (LiquidSolver* s = drop_->solver) {
        // Cleared before Remove, so bound() is already false and a second disable finds nothing to
        // remove.
        drop_->solver = nullptr;
        s->Remove(drop_->index);
    }
}

}  // namespace sip
