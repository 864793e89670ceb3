/*
 * Runs one option slot from display to selection. SetupData() puts an item in the slot, and a tap
 * then takes one of three paths: a hidden slot asks for a video and is revealed, a locked item
 * asks for one and is unlocked and published, and a free item is published directly. Observers of
 * the item's topic do the actual placing. The item may change while a video plays, so reward steps
 * read it afresh.
 */
#include "game/juice/ItemButtonJuiceGlasses.h"

#include <string>

#include "engine/render/Sprite.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/HandleFireBase.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/data/DataManager.h"
#include "game/ui/NoVideoNotice.h"

namespace game {
namespace {

void SetShown(sip::GameObject* object, bool state) {
    if (object) object->SetActive(state);
}

}  // namespace

void ItemButtonJuiceGlasses::Awake() {
    if (sip::Button* b = button.get()) b->onClick.AddListener([this] { OnButtonClick(); }, this);
}

bool ItemButtonJuiceGlasses::isItemLock() const {
    DataManager* dm = DataManager::Instance();
    // With no item or no data manager the slot counts as unlocked.
    return data && dm && dm->IsItemLocked(data->itemType, data->itemId);
}

void ItemButtonJuiceGlasses::ShowLockIcon(bool state) {
    SetShown(lockIcon.get(), state);
}

void ItemButtonJuiceGlasses::ShowLockText(bool state) {
    SetShown(lockText.get(), state);
}

void ItemButtonJuiceGlasses::ShowImage(bool state) {
    if (sip::Image* i = image.get()) i->SetEnabled(state);
}

void ItemButtonJuiceGlasses::SetupData(const ItemData* item, bool optional) {
    data = item;
    isOptional = optional;
    // An empty item keeps the previous picture and icons; taps are then ignored because data is
    // null.
    if (!item) return;
    if (sip::Image* i = image.get()) i->sprite = sip::Sprite::Load(item->itemSprite);
    ShowLockIcon(optional);
    ShowLockText(optional);
    ShowImage(!optional);
    if (!optional) ShowLockIcon(isItemLock());
    DataManager* dm = DataManager::Instance();
    // Cheat mode reveals a hidden slot without a video, but a locked item still shows its lock.
    if (dm && dm->cheat) {
        isOptional = false;
        ShowImage(true);
        ShowLockText(false);
        ShowLockIcon(isItemLock());
    }
}

void ItemButtonJuiceGlasses::RequestReward(std::function<void()> reward) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    sip::Handle<ItemButtonJuiceGlasses> self(this);
    ads->ShowRewarded(
        [self, reward = std::move(reward)] {
            // The reward lambdas hold a bare pointer to this button, so the handle is tested
            // before they run.
            if (self) reward();
        },
        "", [] { NoVideoNotice::ShowAny(); });
}

void ItemButtonJuiceGlasses::Reveal() {
    isOptional = false;
    ShowImage(true);
    ShowLockText(false);
    // A revealed item can still be locked, and then takes a second video to unlock.
    ShowLockIcon(isItemLock());
}

void ItemButtonJuiceGlasses::LogTap() const {
    // Reads data unchecked, so callers test it first.
    if (HandleFireBase* fb = HandleFireBase::Instance())
        fb->LogEventWithParameterString(ItemTapEvent(data->itemType), "item_id",
                                        std::to_string(data->itemId));
}

void ItemButtonJuiceGlasses::Publish() const {
    if (data) Observer::Instance()->Notify(ItemTopic(data->itemType), data);
}

void ItemButtonJuiceGlasses::UnlockAndSelect() {
    // Checked again, as the slot may have been emptied since the tap.
    if (!data) return;
    if (DataManager* dm = DataManager::Instance()) dm->UnlockItem(data->itemType, data->itemId);
    ShowLockIcon(false);
    Publish();
}

void ItemButtonJuiceGlasses::OnButtonClick() {
    if (!data) return;
    if (isOptional) {
        // Tested before the lock and the log, so a tap on a hidden slot is not logged. Reveal() is
        // virtual, so a derived slot adds its own display changes.
        RequestReward([this] { Reveal(); });
        return;
    }
    LogTap();
    if (isItemLock()) {
        RequestReward([this] { UnlockAndSelect(); });
        return;
    }
    Publish();
}

}  // namespace game
