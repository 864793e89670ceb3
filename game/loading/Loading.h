#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace game {

// The loading screen's timed sequence: the bar's frame pops in, the bar fills on its curve while the
// advertising SDK starts and the home scene loads beside it, an app-open ad is offered, and the iris
// hides the switch to the home scene. Waits are in game time.
class Loading : public sip::Component {
    SIP_COMPONENT(Loading)
  public:
    // The bar (fill amount 0..1); its parent is the bar's frame.
    sip::Handle<sip::Image> fillbar;

    void Start() override;
    // Game time of the first frame, when the sequence began.
    double startTime() const { return startTime_; }

  private:
    sip::Routine IELoading();

    double startTime_ = 0.0;
};

}  // namespace game
