#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/ItemData.h"
#include "game/ui/UICelebration.h"

namespace game {

// One catalogue item in a list: its picture and a lock icon. A tap on an unlocked item publishes it on
// its item topic (after a possible interstitial); a tap on a locked one offers a rewarded video, and
// the reward unlocks the item for good and publishes it.
class ItemButton : public sip::Component {
    SIP_COMPONENT(ItemButton)
  public:
    const ItemData* data = nullptr;          // a cup, straw or topping...
    const BobaItemData* bobaData = nullptr;  // ...or a recipe
    sip::Handle<sip::Image> image;
    sip::Handle<sip::Button> button;
    sip::Handle<sip::GameObject> lockIcon;
    sip::Handle<sip::GameObject> madeMark;  // a recipe drunk to the end once
    // Played when its video's reward unlocks it.
    sip::Handle<UICelebration> celebration;

    void Awake() override;
    void OnEnable() override;
    void ShowMadeMark();

    const ItemData* GetItemData() const { return data; }
    const BobaItemData* GetBobaItemData() const { return bobaData; }
    void SetupData(const ItemData* item);
    void SetupBobaData(const BobaItemData* recipe);
    void LockFrontend();
    void UnlockFrontend();
    void UnlockBackend();
    // Whether the saved state holds this button's item locked (a recipe by its cup's id).
    bool IsLocked() const;
    void OnButtonClickHandler();
    void Celebrate();

  private:
    void RequestUnlock(const ItemData* item);
};

}  // namespace game
