#pragma once
#include <memory>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "game/core/Singleton.h"
#include "game/shell/BackgroundType.h"

namespace game {

// Shows the background picture: entry 0 of the list in the menu and the bubble-tea mode, one of the
// others at random in the fruit-juice mode and behind the recipe choice.
class BackgroundController : public Singleton<BackgroundController> {
    SIP_COMPONENT(BackgroundController)
  public:
    sip::Handle<sip::SpriteRenderer> spriteRenderer;  // unset: the renderer on this object
    std::vector<std::shared_ptr<const sip::Sprite>> listBackground;

    void Awake() override;
    // Random draws from entries 1 and up, never the default; it needs at least two pictures (with one
    // the default stays).
    void ChangeBackground(BackgroundType type);
};

}  // namespace game
