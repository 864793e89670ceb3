#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

// One star of the rate-us popup: a tap publishes its place (counted from 1) on the star topic.
class UIStarIcon : public sip::Component {
    SIP_COMPONENT(UIStarIcon)
  public:
    std::shared_ptr<const sip::Sprite> starOn;
    std::shared_ptr<const sip::Sprite> starOff;
    int starPosition = 1;
    sip::Handle<sip::Image> image;    // on this object, found when created
    sip::Handle<sip::Button> button;  // on this object, found when created

    void Awake() override;
    void TurnOnStar(bool state);
    void OnStarClickHandler();
};

}  // namespace game
