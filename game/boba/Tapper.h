#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace game {

// One dispenser tap: a tinted sprite, a liquid emitter, and a shake while it pours.
class Tapper : public sip::Component {
    SIP_COMPONENT(Tapper)
  public:
    sip::Handle<sip::SpriteRenderer> tintSprite;
    sip::Handle<sip::LiquidEmitter> waterSpawner;
    glm::vec3 originalPosition{0.0f};
    sip::Tween shakeTween;

    void Awake() override;

    void ChangeColor(sip::Color color);
    void StartFunctioning();
    void StopFunctioning();
    void Clean();
    bool pouring() const { return pouring_; }

  private:
    void StartShake();
    void StopShake();
    bool pouring_ = false;
};

}  // namespace game
