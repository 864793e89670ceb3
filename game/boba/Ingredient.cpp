/*
 * Answers the first tagged drop with a short coroutine that plays the splash, moves the object to
 * the soaked layer and disables the component.
 */
#include "game/boba/Ingredient.h"

#include "engine/liquidscene/LiquidParticle.h"
#include "engine/physics/Collision2D.h"
#include "game/shell/AudioManager.h"

namespace game {

void Ingredient::OnCollisionEnter2D(const sip::Collision2D& collision) {
    sip::GameObject* other = collision.gameObject;
    if (ignoreTriggering || !other || !other->CompareTag(sip::LiquidParticle::kTag)) return;
    StartCoroutine(IESoaking());
}

sip::Routine Ingredient::IESoaking() {
    AudioManager::Instance()->PlayOneShot(Sound::waterImpact, false, -1);
    // Set ahead of the wait, so drops landing during it start no second splash.
    ignoreTriggering = true;
    co_await sip::Wait::GameSeconds(0.1);
    gameObject()->SetLayer(soakedLayer);
    SetEnabled(false);
}

}  // namespace game
