#pragma once
#include <string>
#include <vector>

#include "engine/core/ScopedConnection.h"
#include "game/core/CallBackObserver.h"
#include "game/ui/PanelAnimation.h"
#include "game/ui/UIStarIcon.h"

namespace game {

// The rate-us offer: stars that light up to the tapped one, a yes button that opens the game's store
// page and a later button. Either button ends the offer for good.
class UIRateUsPopup : public PanelAnimation {
    SIP_COMPONENT(UIRateUsPopup)
  public:
    static constexpr const char* kStoreLinkPrefix = "market://details?id=";

    sip::Handle<sip::Button> buttonLater;
    sip::Handle<sip::Button> buttonYes;
    std::string packageName;
    std::vector<sip::Handle<UIStarIcon>> starButtonList;  // in display order
    std::string linkApp;                                  // built on the first frame
    int ratingIconCount = 0;

    void Start() override;

    void OnEventHandlingStarButtonClick(const Payload& data);
    void OnYesButtonClick();
    void OnLaterButtonClick();

  private:
    sip::ScopedConnection starClicks_;  // ends with this popup
};

}  // namespace game
