#pragma once
#include "engine/core/Component.h"

namespace game {

// On a solid object: liquid drops that touch it vanish back into their pool; anything else bounces
// off as usual.
class DeleteParticles : public sip::Component {
    SIP_COMPONENT(DeleteParticles)
  public:
    void OnCollisionEnter2D(const sip::Collision2D& collision) override;
};

}  // namespace game
