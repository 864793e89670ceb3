#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Rect.h"
#include "sdk/ads/AdScreenState.h"

namespace sdk {

// Where the test ads sit on the screen, in screen pixels (origin bottom left). Banner and MREC at
// the bottom centre of the safe area; full-screen ads cover the whole screen with a round close
// control in the top right corner of the safe area. Sizes are in dp of a phone whose short side is
// 400 dp, so the ads look the same in a window and headless.
struct AdLayout {
    sip::Rect bannerStrip;  // the banner view's full width, behind the ad
    sip::Rect banner;
    sip::Rect mrec;
    sip::Rect fullscreen;
    sip::Rect closeControl;

    static float PixelsPerDp(glm::vec2 screenSize);
    // `safeArea` is x, y, width, height as Screen::safeArea gives it.
    static AdLayout For(const AdScreenState& state, glm::vec2 screenSize, glm::vec4 safeArea);
    // Whether a touch at `point` lands on an ad that is on screen (a full-screen ad takes every point).
    static bool Covers(const AdScreenState& state, const AdLayout& layout, glm::vec2 point);
};

}  // namespace sdk
