#pragma once
#include "engine/core/ScopedConnection.h"
#include "sdk/ads/AdLayout.h"
#include "sdk/ads/AdPresenter.h"

namespace sdk {

class LocalMediation;

// Draws the test ads with the render system's painter, above everything else, and takes the taps
// on them: the close control closes a full-screen ad (a rewarded one closed before its countdown
// ends earns nothing), a tap elsewhere on an ad is a click. Without a render system it only takes
// taps.
class TestAdOverlay final : public AdPresenter {
  public:
    // Above the game's UI overlays.
    static constexpr int kOverlayOrder = 1 << 20;

    explicit TestAdOverlay(LocalMediation& mediation);
    ~TestAdOverlay() override;

    void Present(const AdScreenState& state) override;

    // What was last presented, and where.
    const AdScreenState& state() const;
    AdLayout layout() const;

  private:
    void HandleTap(const AdScreenState& state, const AdLayout& layout);

    LocalMediation& mediation_;
    AdScreenState state_;
    sip::ScopedConnection overlay_;
};

}  // namespace sdk
