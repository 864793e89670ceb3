#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// A circular trigger that removes whatever leaves it: liquid drops go back to their pool, other
// objects are destroyed.
class CircleBoundary : public sip::Component {
    SIP_COMPONENT(CircleBoundary)
  public:
    std::string waterParticleTag;

    void OnTriggerExit2D(sip::Collider2D& other) override;
};

}  // namespace game
