#include "engine/liquid/LiquidParticle.h"

#include "engine/liquid/LiquidEmitter.h"
#include "engine/liquid/LiquidRegistry.h"

namespace sip {

LiquidEmitter* LiquidParticle::emitter() const {
    return pool_->emitter.get();
}

void LiquidParticle::SetEmitter(LiquidEmitter* e) {
    pool_->emitter = e;
}

void LiquidParticle::OnEnable() {
    pool_->takenBack = false;
    LiquidRegistry::Add(*this);
    if (LiquidEmitter* e = pool_->emitter.get()) e->Taken(*this);
}

void LiquidParticle::OnDisable() {
    LiquidRegistry::Remove(*this);
    if (LiquidEmitter* e = pool_->emitter.get()) e->Returned(*this);
}

void LiquidParticle::OnDestroy() {
    LiquidRegistry::Remove(*this);
    if (LiquidEmitter* e = pool_->emitter.get()) e->Forget(*this);
}

}  // namespace sip
