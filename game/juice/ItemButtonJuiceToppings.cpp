/*
 * Adds a limited number of uses to the glass slot and serves both toppings and fruits. The count
 * belongs to the button, so giving it another item through SetupData() does not refill it. A tap
 * on an open, unlocked item spends a use and publishes the item, provided the spawn point for its
 * type is free. TryUseItem() and TryAddItem() keep the count, its text and the lock icon in step.
 */
#include "game/juice/ItemButtonJuiceToppings.h"

#include <string>

#include "game/boba/IngredientController.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/data/DataManager.h"
#include "game/juice/BlenderController.h"
#include "game/juice/FruitController.h"

namespace game {

void ItemButtonJuiceToppings::Awake() {
    currentCount = maxCount;
    ItemButtonJuiceGlasses::Awake();
}

void ItemButtonJuiceToppings::ShowCountText(bool state) {
    if (sip::Text* t = countText.get()) t->gameObject()->SetActive(state);
}

void ItemButtonJuiceToppings::RewriteCount() {
    if (sip::Text* t = countText.get()) t->text = std::to_string(currentCount);
}

void ItemButtonJuiceToppings::SetupData(const ItemData* item, bool optional) {
    ItemButtonJuiceGlasses::SetupData(item, optional);
    if (!item) return;
    // The lock icon stands for hidden, locked and used up alike, and the count is shown when none
    // of these holds. This runs after the base setup, which sets the icon from the item's lock
    // alone.
    bool spent = isOptional || isItemLock() || currentCount <= 0;
    ShowCountText(!spent);
    ShowLockIcon(spent);
    DataManager* dm = DataManager::Instance();
    if (dm && dm->cheat) {
        isOptional = false;
        ShowImage(true);
        ShowCountText(true);
        ShowLockText(false);
        ShowLockIcon(isItemLock());
    }
}

void ItemButtonJuiceToppings::TryUseItem(const std::function<void()>& onSuccessAction) {
    if (currentCount <= 0) return;
    --currentCount;
    RewriteCount();
    // Going from 1 to 0 swaps the count for the lock icon.
    ShowCountText(currentCount > 0);
    ShowLockIcon(currentCount == 0);
    // Runs after the use is spent, so whatever the action triggers already sees the lower count.
    if (onSuccessAction) onSuccessAction();
}

void ItemButtonJuiceToppings::TryAddItem(const std::function<void()>& onSuccessAction) {
    currentCount = maxCount;
    RewriteCount();
    ShowCountText(true);
    ShowLockIcon(false);
    if (onSuccessAction) onSuccessAction();
}

void ItemButtonJuiceToppings::Reveal() {
    ItemButtonJuiceGlasses::Reveal();
    ShowCountText(true);
}

void ItemButtonJuiceToppings::Refill() {
    TryAddItem(nullptr);
}

void ItemButtonJuiceToppings::UnlockOnly() {
    if (!data) return;
    if (DataManager* dm = DataManager::Instance()) dm->UnlockItem(data->itemType, data->itemId);
    // Unlike a glass slot, unlocking does not publish the item; the player taps again to drop it.
    ShowCountText(true);
    ShowLockIcon(false);
}

void ItemButtonJuiceToppings::OnButtonClick() {
    if (!data) return;
    if (currentCount <= 0) RequestReward([this] { Refill(); });
    if (isOptional) {
        RequestReward([this] { Reveal(); });
        return;
    }
    LogTap();
    if (isItemLock()) {
        RequestReward([this] { UnlockOnly(); });
        return;
    }
    Observer::Instance()->Notify(StringCollection::EVENT_SHOW_BUTTON_NEXT);
    auto publish = [this] { Publish(); };
    // The spawn point is asked before a use is spent, so a tap while it is blocked costs nothing.
    if (data->itemType == ItemType::Topping && IngredientController::Instance()->SpawnAble())
        TryUseItem(publish);
    // Checked before TryUseItem(), so a fruit refused by a full glass keeps its use.
    if (data->itemType == ItemType::Fruit && BlenderController::Instance()->IsGlassFull()) {
        // A full glass takes no more fruit, and says so; the flow may still go on.
        Observer::Instance()->Notify(StringCollection::EVENT_GLASS_FULL);
        return;
    }
    if (data->itemType == ItemType::Fruit && FruitController::Instance()->SpawnAble()) TryUseItem(publish);
}

}  // namespace game
