/*
 * Spawns a fruit under this object for each tap published on the fruit topic. Its trigger area
 * keeps a flag that the fruit buttons read through SpawnAble before they publish, so the handler
 * itself doesn't check it.
 */
#include "game/juice/FruitController.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "game/core/ItemPayload.h"
#include "game/core/Observer.h"
#include "game/shell/AudioManager.h"

namespace game {

void FruitController::Awake() {
    Observer::Instance()->AddObserver(
        ItemTopic(ItemType::Fruit), CallBackObserver::Bind(this, &FruitController::OnItemButtonClickHandler));
}

void FruitController::OnDestroy() {
    if (Observer::InstanceExists())
        Observer::Instance()->RemoveObserver(
            ItemTopic(ItemType::Fruit),
            CallBackObserver::Bind(this, &FruitController::OnItemButtonClickHandler));
}

void FruitController::Clean() {
    // The list is copied first, so destroying the fruits can't upset the iteration.
    std::vector<sip::Transform*> children = transform().children();
    for (sip::Transform* c : children) sip::Engine::Get().Destroy(c->gameObject());
}

void FruitController::OnItemButtonClickHandler(const Payload& param) {
    const ItemData* item = ItemFromPayload(param);
    if (!item) return;
    AudioManager::Instance()->VibrateOnce(HapticKind::MediumImpact);
    float angle = sip::Random::Range(0.0f, 360.0f);
    // Parenting the copy here is what lets Clean find it later. An item without a template still
    // vibrates but drops nothing.
    if (sip::GameObject* tpl = item->itemTemplate.get())
        sip::Engine::Get().Instantiate(*tpl, transform().position(), angle, &transform());
}

void FruitController::OnTriggerEnter2D(sip::Collider2D& other) {
    if (other.gameObject()->CompareTag(interactableTag)) isObjectInsde = true;
}

void FruitController::OnTriggerExit2D(sip::Collider2D& other) {
    if (other.gameObject()->CompareTag(interactableTag)) isObjectInsde = false;
}

}  // namespace game
