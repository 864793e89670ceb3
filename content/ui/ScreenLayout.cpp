/*
 * Converts the screen, its safe area and the ad sizes to canvas units, so that builders can plan
 * with them.
 */
#include "content/ui/ScreenLayout.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "game/ui/AdaptiveUiScaler.h"
#include "sdk/ads/AdLayout.h"

namespace content::ui {

ScreenLayout ScreenLayout::Current() {
    ScreenLayout l;
    glm::vec2 screen(static_cast<float>(sip::Screen::width()), static_cast<float>(sip::Screen::height()));
    glm::vec4 safe = sip::Screen::safeArea();
    l.match = game::AdaptiveUiScaler::MatchFor(sip::Screen::width(), sip::Screen::height(), 16.0f / 9.0f);
    // As the canvas scaler will scale the 1080 x 1920 reference.
    float logWidth = std::log2(screen.x / 1080.0f), logHeight = std::log2(screen.y / 1920.0f);
    // Blends the ratios as logarithms: at 1080 x 2400 they are 1 and 1.25, so a match of 0.5 gives
    // about 1.118.
    l.scale = std::exp2(logWidth + (logHeight - logWidth) * l.match);
    l.canvas = screen / l.scale;
    l.safe = glm::vec2(safe.z, safe.w) / l.scale;
    float dp = sdk::AdLayout::PixelsPerDp(screen);
    // From dp to pixels to canvas units: 60 dp at 3 pixels per dp and a scale of 1.5 would be 120.
    l.bannerHeight = sdk::AdScreenState::kBannerHeightDp * dp / l.scale;
    l.mrecHeight = sdk::AdScreenState::kMRecHeightDp * dp / l.scale;
    l.mrecWidth = sdk::AdScreenState::kMRecWidthDp * dp / l.scale;
    return l;
}

}  // namespace content::ui
