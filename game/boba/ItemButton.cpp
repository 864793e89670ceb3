/*
 * Turns a tap on a catalogue entry into an unlock request or a message on its item topic.
 * SetupData or SetupBobaData fills the button; OnButtonClickHandler then asks DataManager for the
 * lock and goes on to RequestUnlock or Publish. The lock icon is set from the itemLock field at
 * setup, while taps follow DataManager's state.
 */
#include "game/boba/ItemButton.h"

#include "engine/tween/Tweens.h"
#include "game/boba/FinishedDrink.h"
#include "game/ui/NoVideoNotice.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/HandleFireBase.h"
#include "game/boba/IngredientController.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/data/DataManager.h"

namespace game {
namespace {

void LogItemTap(const char* event, int id) {
    if (HandleFireBase* fb = HandleFireBase::Instance())
        fb->LogEventWithParameterString(event, "item_id", std::to_string(id));
}

// Tests for a recipe first, so that it goes out as a BobaItemData pointer, the same type
// FinishedDrink::Again sends.
void Publish(const ItemData* item) {
    if (auto* recipe = dynamic_cast<const BobaItemData*>(item))
        Observer::Instance()->Notify(ItemTopic(item->itemType), recipe);
    else
        Observer::Instance()->Notify(ItemTopic(item->itemType), item);
}

// The id a button's item is locked under: a recipe shares its cup's lock.
int LockId(const ItemData* item) {
    // A recipe with id 7 and an additional cup with id 3 gives 3; without a cup it gives 7.
    if (auto* recipe = dynamic_cast<const BobaItemData*>(item))
        return recipe->additionalCup ? recipe->additionalCup->itemId : recipe->itemId;
    return item->itemId;
}

// A null item or an absent DataManager counts as unlocked.
bool Locked(const ItemData* item) {
    DataManager* dm = DataManager::Instance();
    return item && dm && dm->IsItemLocked(item->itemType, LockId(item));
}

}  // namespace

void ItemButton::Awake() {
    if (sip::Button* b = button.get()) b->onClick.AddListener([this] { OnButtonClickHandler(); }, this);
}

// A drink may have been finished while the list was hidden, so the mark is read again each time
// the button appears.
void ItemButton::OnEnable() {
    ShowMadeMark();
}

void ItemButton::ShowMadeMark() {
    if (sip::GameObject* mark = madeMark.get()) mark->SetActive(bobaData && FinishedDrink::IsMade(bobaData->itemId));
}

void ItemButton::SetupData(const ItemData* item) {
    data = item;
    if (!item) return;
    if (sip::Image* i = image.get()) i->sprite = sip::Sprite::Load(item->itemSprite);
    if (item->itemLock)
        LockFrontend();
    else
        UnlockFrontend();
}

void ItemButton::SetupBobaData(const BobaItemData* recipe) {
    bobaData = recipe;
    if (!recipe) return;
    if (sip::Image* i = image.get()) i->sprite = sip::Sprite::Load(recipe->itemSprite);
    if (recipe->additionalCup && recipe->additionalCup->itemLock)
        LockFrontend();
    else
        UnlockFrontend();
    // The mark depends on bobaData, which may be set after OnEnable has already run.
    ShowMadeMark();
}

void ItemButton::LockFrontend() {
    if (sip::GameObject* icon = lockIcon.get()) icon->SetActive(true);
}

void ItemButton::UnlockFrontend() {
    if (sip::GameObject* icon = lockIcon.get()) icon->SetActive(false);
}

// Changes the saved state only; the icon needs UnlockFrontend as well.
void ItemButton::UnlockBackend() {
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    if (data) dm->UnlockItem(data->itemType, data->itemId);
    if (bobaData) dm->UnlockItem(bobaData->itemType, LockId(bobaData));
}

bool ItemButton::IsLocked() const {
    return Locked(data ? data : bobaData);
}

void ItemButton::RequestUnlock(const ItemData* item) {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // The handle gives null once the button is destroyed, which the reward callback tests. The
    // item is captured as a plain pointer, so it must outlive the video.
    sip::Handle<ItemButton> self(this);
    // The reward may come after this button is gone (a scene change): the unlock still counts.
    ads->ShowRewarded(
        [self, item] {
            if (ItemButton* me = self.get()) {
                me->UnlockBackend();
                me->UnlockFrontend();
                me->Celebrate();
            } else if (DataManager* dm = DataManager::Instance()) {
                dm->UnlockItem(item->itemType, LockId(item));
            }
            // Runs on both paths, so the unlocked item is chosen without a second tap.
            Publish(item);
        },
        "", [] { NoVideoNotice::ShowAny(); });
}

void ItemButton::Celebrate() {
    // The item pops as its sparkles burst.
    sip::Transform& t = transform();
    // Ends a pop still in progress so that two do not act on the same scale.
    sip::Tweens::KillTweensOf(t);
    sip::Tweens::PunchScale(t, glm::vec3(0.3f), 0.45f, 4, 0.5f).InRealTime();
    if (UICelebration* c = celebration.get()) c->Play();
}

void ItemButton::OnButtonClickHandler() {
    if (data) {
        LogItemTap(ItemTapEvent(data->itemType), data->itemId);
        // While a topping is still in the spawn area, a tap on any unlocked non-recipe item is
        // logged and then dropped. Without an IngredientController it goes through, and recipes
        // skip this check.
        if (Locked(data)) {
            RequestUnlock(data);
        } else if (IngredientController* spawn = IngredientController::Instance();
                   !spawn || spawn->SpawnAble()) {
            if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(false);
            Publish(data);
        }
    }
    if (bobaData) {
        LogItemTap(StringCollection::GAMEPLAY_BTN_BOBA_TAP, bobaData->itemId);
        if (Locked(bobaData)) {
            RequestUnlock(bobaData);
            return;
        }
        if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(false);
        Publish(bobaData);
    }
}

}  // namespace game
