#include "engine/liquid/LiquidParticle.h"

#include "engine/liquid/LiquidEmitter.h"
#include "engine/liquid/LiquidRegistry.h"

namespace sip {

LiquidEmitter* LiquidParticle::emitter() const {
    return emitter_.get();
}

void LiquidParticle::SetEmitter(LiquidEmitter* e) {
    emitter_ = e;
}

void LiquidParticle::OnEnable() {
    takenBack_ = false;
    LiquidRegistry::Add(*this);
    if (LiquidEmitter* e = emitter_.get()) e->Taken(*this);
}

void LiquidParticle::OnDisable() {
    LiquidRegistry::Remove(*this);
    if (LiquidEmitter* e = emitter_.get()) e->Returned(*this);
}

void LiquidParticle::OnDestroy() {
    LiquidRegistry::Remove(*this);
    if (LiquidEmitter* e = emitter_.get()) e->Forget(*this);
}

}  // namespace sip
