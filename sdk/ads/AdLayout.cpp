/*
 * Computes the ad rectangles from the screen size and safe area, and tests a point against them.
 * For places every ad whether it is shown or not, so Covers needs the state as well as the layout.
 */
#include "sdk/ads/AdLayout.h"

#include <algorithm>

namespace sdk {
namespace {
constexpr float kPhoneShortSideDp = 400.0f;
constexpr float kCloseSizeDp = 40.0f;
constexpr float kCloseMarginDp = 16.0f;
}  // namespace

float AdLayout::PixelsPerDp(glm::vec2 screenSize) {
    float shortSide = std::min(screenSize.x, screenSize.y);
    // A short side of 800 pixels gives 2 pixels per dp; an empty screen falls back to 1.
    return shortSide > 0.0f ? shortSide / kPhoneShortSideDp : 1.0f;
}

AdLayout AdLayout::For(const AdScreenState& state, glm::vec2 screenSize, glm::vec4 safeArea) {
    const float dp = PixelsPerDp(screenSize);
    const float safeX = safeArea.x, safeY = safeArea.y, safeW = safeArea.z, safeH = safeArea.w;
    const float centreX = safeX + safeW * 0.5f;
    AdLayout l;

    // At 2 pixels per dp a fixed banner is 640 x 100 pixels; an adaptive one takes the safe area's
    // width instead.
    float bannerW = state.banner.adaptive ? safeW : AdScreenState::kBannerWidthDp * dp;
    float bannerH = AdScreenState::kBannerHeightDp * dp;
    l.banner = {centreX - bannerW * 0.5f, safeY, bannerW, bannerH};
    l.bannerStrip = {0.0f, safeY, screenSize.x, bannerH};

    float mrecW = AdScreenState::kMRecWidthDp * dp, mrecH = AdScreenState::kMRecHeightDp * dp;
    l.mrec = {centreX - mrecW * 0.5f, safeY, mrecW, mrecH};

    l.fullscreen = {0.0f, 0.0f, screenSize.x, screenSize.y};
    float close = kCloseSizeDp * dp, margin = kCloseMarginDp * dp;
    // With the origin at the bottom left, margin and size are both taken off the far edges. For a
    // safe area of 800 x 1600 at the origin and 2 pixels per dp, x is 800 - 32 - 80 = 688 and y is
    // 1488.
    l.closeControl = {safeX + safeW - margin - close, safeY + safeH - margin - close, close, close};
    return l;
}

bool AdLayout::Covers(const AdScreenState& state, const AdLayout& layout, glm::vec2 point) {
    if (state.fullscreen) return true;
    return (state.banner.shown && layout.banner.Contains(point)) ||
           (state.mrec.shown && layout.mrec.Contains(point));
}

}  // namespace sdk
