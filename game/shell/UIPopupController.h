#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/Singleton.h"
#include "game/shell/PopupType.h"

namespace game {

// Opens the popups over the main menu by kind and closes them all at once.
class UIPopupController : public Singleton<UIPopupController> {
    SIP_COMPONENT(UIPopupController)
  public:
    sip::Handle<sip::GameObject> popRateUs;
    sip::Handle<sip::GameObject> popChooseBoba;
    sip::Handle<sip::GameObject> popPolicy;
    // Rate-us, recipe choice, policy; an unset field stays as an empty entry.
    std::vector<sip::Handle<sip::GameObject>> popupList;

    void Awake() override;
    // Activates the popup (its own open animation runs); the others stay as they are.
    void OpenPopup(PopupType type);
    // Deactivates every popup at once: no animation, no close action.
    void ClosePopup();
};

}  // namespace game
