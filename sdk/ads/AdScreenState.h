#pragma once
#include <optional>

#include "engine/core/Color.h"
#include "sdk/ads/AdFormat.h"

namespace sdk {

// What the test ads put on screen this frame; the presenter draws exactly this.
struct AdScreenState {
    // A banner or MREC placeholder at the bottom centre of the screen.
    struct Inline {
        bool shown = false;
        float widthDp = 0.0f;  // the ad itself; 1 dp is dpi / 160 pixels
        float heightDp = 0.0f;
        bool adaptive = false;                        // an adaptive banner spans the screen's width
        sip::Color background = sip::Color::Clear();  // fills the view's full width behind the ad
    };
    // A full-screen test ad covering the game, with a close control.
    struct Fullscreen {
        AdFormat format = AdFormat::Interstitial;
        double secondsLeft = 0.0;  // rewarded: time until the reward is earned; 0 otherwise
        bool rewardEarned = false;
    };

    Inline banner;
    Inline mrec;
    std::optional<Fullscreen> fullscreen;

    static constexpr float kBannerWidthDp = 320.0f, kBannerHeightDp = 50.0f;
    static constexpr float kMRecWidthDp = 300.0f, kMRecHeightDp = 250.0f;
};

}  // namespace sdk
