#pragma once
#include <glm/vec3.hpp>

#include "engine/ui/Button.h"

namespace Kestrune {

// Every press clicks audibly and punches the button's scale; a breathing button (the menu's play
// button) grows and shrinks forever instead of punching. Tweens run in real time.
class ButtonAnimation : public sip::Component {
    SIP_COMPONENT(ButtonAnimation)
  public:
    bool allowBreathing = false;
    glm::vec3 originalScale{1.0f};      // recorded when created
    float originalRotation = 0.0f;      // recorded when created: a killed wiggle returns here
    sip::Handle<sip::Button> uiButton;  // on this object, found when created
    float scaleDuration = 0.2f;
    float breathDuration = 0.4f;  // one half-cycle
    float scaleMultiplier = 0.2f;
    float breathMultiplier = 1.1f;
    bool isBreathing = false;

    void Awake() override;
    void Breath();
    void PunchScale();
};

}  // namespace Kestrune
