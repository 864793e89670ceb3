#pragma once
#include <glm/vec3.hpp>

#include "game/core/Singleton.h"

namespace game {

// Scales the picture of its object (a SpriteRenderer) to cover the screen when created, and to the
// current zoom on request. The camera must be centred on the origin, where the shell keeps it.
class AutoSpriteStretch : public Singleton<AutoSpriteStretch> {
    SIP_COMPONENT(AutoSpriteStretch)
  public:
    bool KeepAspectRatio = true;  // both axes alike, with a small margin
    float scaleFactor = 1.0f;     // content sets 1 / the close zoom, so Stretch at that zoom keeps the fit
    glm::vec3 defaultScale{1.0f};

    void Awake() override;
    // Local scale = defaultScale x the main camera's orthographic size x scaleFactor.
    void Stretch();
};

}  // namespace game
