#pragma once
#include "engine/core/Component.h"

namespace game {

// The boot scene's only job: a moment after the start, load the loading scene beside it.
class Idle : public sip::Component {
    SIP_COMPONENT(Idle)
  public:
    static constexpr float kDelaySeconds = 1.5f;

    Idle();
    void Start() override;
    // Loads build index 1 additively.
    void LoadScene();
};

}  // namespace game
