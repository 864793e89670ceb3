#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/ItemData.h"

namespace game {

// One slot of a juice option row: shows the offered item, its lock, and the caption of a slot that
// stays hidden until a rewarded video is watched. A tap selects the item by publishing it on its item
// topic; a locked item is unlocked for good by a rewarded video first.
class ItemButtonJuiceGlasses : public sip::Component {
    SIP_COMPONENT(ItemButtonJuiceGlasses)
  public:
    const ItemData* data = nullptr;  // may be empty
    sip::Handle<sip::Image> image;
    sip::Handle<sip::Button> button;
    sip::Handle<sip::GameObject> lockIcon;
    sip::Handle<sip::GameObject> lockText;
    bool isOptional = false;

    void Awake() override;

    virtual void SetupData(const ItemData* item, bool optional);
    const ItemData* GetItemData() const { return data; }
    bool isItemLock() const;

  protected:
    virtual void OnButtonClick();
    // Hidden slot revealed by its reward: the picture instead of the caption.
    virtual void Reveal();
    void ShowLockIcon(bool state);
    void ShowLockText(bool state);
    void ShowImage(bool state);
    // Asks for a rewarded video; `reward` runs, if this button still exists, once it is earned. It
    // acts on whatever item the button holds by then.
    void RequestReward(std::function<void()> reward);
    void LogTap() const;
    void Publish() const;

  private:
    void UnlockAndSelect();
};

}  // namespace game
