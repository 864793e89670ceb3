#pragma once
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UIGroup.h"

namespace game {

// A developer button that hides and shows the UI (for clean captures); only with the cheat switch.
class UIManagerCheat : public sip::Component {
    SIP_COMPONENT(UIManagerCheat)
  public:
    std::vector<sip::Handle<sip::GameObject>> objectList;
    sip::Handle<sip::UIGroup> uiGroup;
    sip::Handle<sip::Button> buttonHide;

    void Awake() override;
    void OnButtonHideClickHandler();
};

}  // namespace game
