#pragma once
#include "engine/ui/Button.h"

namespace game {

// A periodic wiggle of a button about the screen axis, every 2, 3 or 4 seconds of real time.
class ButtonAnimationShake : public sip::Component {
    SIP_COMPONENT(ButtonAnimationShake)
  public:
    sip::Handle<sip::Button> uiButton;  // on this object, found when created
    float restRotation = 0.0f;          // recorded when created; every wiggle starts from it

    void Awake() override;
    // Deactivation stops routines, so each enable starts the wiggle again.
    void OnEnable() override;
    // The whole seconds waited between wiggles, drawn anew each time.
    static int NextWaitSeconds();

  private:
    sip::Routine IEShake();
};

}  // namespace game
