#pragma once
#include "engine/ui/Button.h"

namespace game {

// The main menu's three mode buttons. Bubble tea opens the recipe choice (and on the fourth press of
// a run, until the game is rated, the rate-us offer over it); fruit juice starts its mode; the third
// mode only records the tap.
class UIMenuController : public sip::Component {
    SIP_COMPONENT(UIMenuController)
  public:
    static constexpr int kRateUsPress = 4;

    sip::Handle<sip::Button> buttonPlay;
    sip::Handle<sip::Button> buttonBuffet;
    sip::Handle<sip::Button> buttonFruitJuice;
    int bobaSceneOpenedCount = 0;  // presses of the play button in this run; not saved

    void Awake() override;
    void OnButtonPlayClickHandler();
    void OnButtonBuffetClickHandler();
    void OnButtonFruitJuiceClickHandler();
};

}  // namespace game
