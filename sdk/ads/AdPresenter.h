#pragma once
#include "sdk/ads/AdScreenState.h"

namespace sdk {

// Draws the test ads. Called once a frame after the game's late update with what is on screen; a
// presenter that takes taps reports them to LocalMediation (Close for the close control,
// ClickFullscreen / ClickInline for the ad itself). Services keeps the fingers that land on an ad
// from the game and the UI (InputLayer::Overlay); those are the taps a presenter reads.
class AdPresenter {
  public:
    virtual ~AdPresenter() = default;
    virtual void Present(const AdScreenState& state) = 0;
};

}  // namespace sdk
