/*
 * Swaps the current straw for the one named in a straw notification. The handler clears the
 * existing children before it instantiates the new copy under this object, so straws don't pile
 * up.
 */
#include "game/boba/StrawController.h"

#include "game/core/ItemPayload.h"
#include "game/core/Observer.h"
#include "game/shell/AudioManager.h"

namespace game {

void StrawController::Awake() {
    itemClicks_ = Observer::Instance()->AddObserver(
        ItemTopic(ItemType::Straw), CallBackObserver::Bind(this, &StrawController::OnItemButtonClickHandler));
}

void StrawController::Clean() {
    std::vector<sip::Transform*> children = transform().children();
    for (sip::Transform* c : children) sip::Engine::Get().Destroy(c->gameObject());
}

void StrawController::OnItemButtonClickHandler(const Payload& param) {
    const ItemData* item = ItemFromPayload(param);
    if (!item) return;
    AudioManager::Instance()->VibrateOnce(HapticKind::HeavyImpact);
    // Runs only after the payload has yielded an item, so an unusable payload keeps the current
    // straw. An item without a template still removes it.
    Clean();
    if (sip::GameObject* tpl = item->itemTemplate.get())
        sip::Engine::Get().Instantiate(*tpl, transform().position(), 0.0f, &transform());
}

}  // namespace game
