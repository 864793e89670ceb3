/*
 * Splits exits by tag: a tagged object is switched off if it carries a LiquidParticle and is
 * otherwise left alone, while the rest are destroyed.
 */
#include "game/boba/CircleBoundary.h"

#include "engine/core/Engine.h"
#include "engine/liquidscene/LiquidParticle.h"
#include "engine/physics/Collider2D.h"

namespace game {

void CircleBoundary::OnTriggerExit2D(sip::Collider2D& other) {
    sip::GameObject* object = other.gameObject();
    if (object->CompareTag(waterParticleTag)) {
        if (object->GetComponent<sip::LiquidParticle>()) object->SetActive(false);
    } else {
        sip::Destroy(object);
    }
}

}  // namespace game
