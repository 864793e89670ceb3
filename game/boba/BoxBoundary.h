#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// The play area's box-shaped trigger: whatever leaves it is removed, liquid leaving while the device
// is tilted is drunk (a pouring loop while it flows, a swallow a quarter of a second after the last
// drop), and with tilt gravity on every exit tells the juice flow that drinking may end.
class BoxBoundary : public sip::Component {
    SIP_COMPONENT(BoxBoundary)
  public:
    std::string waterParticleTag;
    std::vector<std::string> ignoreTag;
    bool isDrinking = false;
    int drunkDrops = 0;  // drops drunk so far, for the finished drink's moment

    // Restarts the drinking countdown.
    void CountDown(float duration);

    void OnTriggerExit2D(sip::Collider2D& other) override;

  private:
    sip::Routine IECountDown(float duration);
};

}  // namespace game
