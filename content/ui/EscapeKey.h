#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace sip {
class Button;
}

namespace content::ui {

// The desktop's Escape key, as the button a player would reach for: the top popup's close button
// (Later on the rate-us popup), else the toolbar toggles of the open item menus, else the mode's
// back button; on the main menu it asks whether to quit. While a full-screen ad is up the ad has the
// screen and the key does nothing.
class EscapeKey : public sip::Component {
    SIP_COMPONENT(EscapeKey)
  public:
    void Update() override;

    // What one press of Escape clicks now; nothing when there is nothing to close or leave.
    static std::vector<sip::Button*> Targets();
};

}  // namespace content::ui
