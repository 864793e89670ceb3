/*
 * Swaps the shown glass when a cup is picked on the item bus, and reports that glass's capacity,
 * which the blender uses to portion its juice. The active flags of the glass objects are the only
 * record of the choice, so at most one should be active at a time.
 */
#include "game/juice/CupControllerJuice.h"

#include "game/boba/IngredientController.h"
#include "game/boba/StrawController.h"
#include "game/core/ItemPayload.h"
#include "game/core/Observer.h"
#include "game/shell/AudioManager.h"

namespace game {

void CupControllerJuice::Awake() {
    Observer::Instance()->AddObserver(
        ItemTopic(ItemType::Cup),
        CallBackObserver::Bind(this, &CupControllerJuice::OnItemButtonClickHandler));
}

void CupControllerJuice::OnDestroy() {
    // Removal builds the same topic and binding as Awake(), so the two must change together; the
    // bus may already be gone at teardown.
    if (Observer::InstanceExists())
        Observer::Instance()->RemoveObserver(
            ItemTopic(ItemType::Cup),
            CallBackObserver::Bind(this, &CupControllerJuice::OnItemButtonClickHandler));
}

void CupControllerJuice::ActiveCup(int id) {
    // Ids count from 1, so id 1 shows entry 0, and ids outside the list are ignored. Other glasses
    // are not hidden here; the caller does that first.
    if (id < 1 || static_cast<size_t>(id) > listCup.size()) return;
    if (sip::GameObject* glass = listCup[id - 1].get()) glass->SetActive(true);
}

int CupControllerJuice::Capacity() const {
    // The first active glass wins; one beyond the end of listCapacity gives 0.
    for (size_t i = 0; i < listCup.size() && i < listCapacity.size(); ++i)
        if (sip::GameObject* glass = listCup[i].get(); glass && glass->activeSelf()) return listCapacity[i];
    return 0;
}

void CupControllerJuice::CleanCup() {
    for (auto& h : listCup)
        if (sip::GameObject* glass = h.get()) glass->SetActive(false);
}

void CupControllerJuice::OnItemButtonClickHandler(const Payload& param) {
    // Each mode has its own; only the one on screen answers.
    if (!gameObject()->activeInHierarchy()) return;
    for (auto& h : listCup)
        if (sip::GameObject* glass = h.get(); glass && glass->activeSelf()) {
            // Hidden before the payload is read, so a payload without an item leaves no glass
            // shown.
            glass->SetActive(false);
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
