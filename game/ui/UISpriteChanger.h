#pragma once
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

// A two-picture icon (the on and off looks of a settings switch).
class UISpriteChanger : public sip::Component {
    SIP_COMPONENT(UISpriteChanger)
  public:
    std::shared_ptr<const sip::Sprite> onSprite;
    std::shared_ptr<const sip::Sprite> offSprite;
    sip::Handle<sip::Image> image;  // on this object, found when created

    void Awake() override;
    void SetSprite(bool state);
};

}  // namespace game
