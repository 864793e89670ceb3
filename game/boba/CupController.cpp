/*
 * Swaps the visible cup when a cup item is clicked. The handler hides the current cup, clears the
 * ingredients and straw that went with it, and then shows the cup for the clicked id.
 */
#include "game/boba/CupController.h"

#include "game/boba/IngredientController.h"
#include "game/boba/StrawController.h"
#include "game/core/ItemPayload.h"
#include "game/core/Observer.h"
#include "game/shell/AudioManager.h"

namespace game {

void CupController::Awake() {
    // The Observer must exist by the time this runs.
    itemClicks_ = Observer::Instance()->AddObserver(
        ItemTopic(ItemType::Cup), CallBackObserver::Bind(this, &CupController::OnItemButtonClickHandler));
}

void CupController::Clean() {
    for (auto& h : listCup)
        if (sip::GameObject* cup = h.get()) cup->SetActive(false);
}

void CupController::ActiveCup(int id) {
    // Ids start at 1: with three cups, 3 shows listCup[2], while 0 and 4 do nothing.
    if (id < 1 || static_cast<size_t>(id) > listCup.size()) return;
    if (sip::GameObject* cup = listCup[id - 1].get()) cup->SetActive(true);
}

void CupController::OnItemButtonClickHandler(const Payload& param) {
    // Each mode has its own; only the one on screen answers.
    if (!gameObject()->activeInHierarchy()) return;
    for (auto& h : listCup)
        if (sip::GameObject* cup = h.get(); cup && cup->activeSelf()) {
            cup->SetActive(false);
            // One cup is shown at a time, so the search can stop.
            break;
        }
    const ItemData* item = ItemFromPayload(param);
    if (!item) return;
    AudioManager::Instance()->PlayOneShot(Sound::cupSpawn, false, -1);
    AudioManager::Instance()->VibrateOnce(HapticKind::HeavyImpact);
    IngredientController::Instance()->Clean();
    StrawController::Instance()->Clean();
    ActiveCup(item->itemId);
}

}  // namespace game
