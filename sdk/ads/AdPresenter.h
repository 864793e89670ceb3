#pragma once
#include "sdk/ads/AdScreenState.h"

namespace sdk {

// Draws the test ads. Called once a frame after the game's late update with what is on screen; a
// presenter that takes taps reports them to LocalMediation (Close for the close control,
// ClickFullscreen / ClickInline for the ad itself) and keeps them from reaching the game beneath a
// full-screen ad.
class AdPresenter {
  public:
    virtual ~AdPresenter() = default;
    virtual void Present(const AdScreenState& state) = 0;
};

}  // namespace sdk
