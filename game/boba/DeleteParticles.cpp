/*
 * Recognises a drop by its LiquidParticle component, not by a tag, and switches it off instead of
 * destroying it.
 */
#include "game/boba/DeleteParticles.h"

#include "engine/core/GameObject.h"
#include "engine/liquidscene/LiquidParticle.h"
#include "engine/physics/Collision2D.h"

namespace game {

void DeleteParticles::OnCollisionEnter2D(const sip::Collision2D& collision) {
    sip::GameObject* object = collision.gameObject;
    if (object && object->GetComponent<sip::LiquidParticle>()) object->SetActive(false);
}

}  // namespace game
