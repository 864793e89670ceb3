/*
 * Turns a topping notification into a spawned copy and tracks whether the spawn area is occupied.
 * The copies become children of this object, which is how Clean finds them. The trigger callbacks
 * keep the flag behind SpawnAble; the click handler doesn't consult it, so whoever publishes the
 * topping has to ask first.
 */
#include "game/boba/IngredientController.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "game/core/Helper.h"
#include "game/core/ItemPayload.h"
#include "game/core/Observer.h"
#include "game/shell/AudioManager.h"

namespace game {

void IngredientController::Awake() {
    itemClicks_ = Observer::Instance()->AddObserver(
        ItemTopic(ItemType::Topping),
        CallBackObserver::Bind(this, &IngredientController::OnItemButtonClickHandler));
}

void IngredientController::Clean() {
    // Loops over its own copy of the child list, so destroying objects can't disturb the
    // iteration.
    std::vector<sip::Transform*> children = transform().children();
    for (sip::Transform* c : children) sip::Engine::Get().Destroy(c->gameObject());
}

void IngredientController::OnItemButtonClickHandler(const Payload& param) {
    // Each mode has its own; only the one on screen answers.
    if (!gameObject()->activeInHierarchy()) return;
    const ItemData* item = ItemFromPayload(param);
    if (!item) return;
    if (Helper::IsInRange(item->itemId, kFirstIceToppingId, kLastIceToppingId))
        AudioManager::Instance()->PlayOneShot(Sound::iceSpawn, false, -1);
    AudioManager::Instance()->VibrateOnce(HapticKind::HeavyImpact);
    float angle = sip::Random::Range(0.0f, 360.0f);
    if (sip::GameObject* tpl = item->itemTemplate.get())
        sip::Engine::Get().Instantiate(*tpl, transform().position(), angle, &transform());
}

void IngredientController::OnTriggerEnter2D(sip::Collider2D& other) {
    // Colliders with another tag leave the flag alone and so never hold back the next topping.
    if (other.gameObject()->CompareTag(interactableTag)) isObjectInsde = true;
}

void IngredientController::OnTriggerExit2D(sip::Collider2D& other) {
    if (other.gameObject()->CompareTag(interactableTag)) isObjectInsde = false;
}

}  // namespace game
