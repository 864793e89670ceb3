/*
 * Paints simulated ads from a state snapshot and turns presses on them into closes and clicks on
 * the mediation. Present is the entry point: it first resolves a press against the previous
 * snapshot, then stores the new one, which the registered paint callback reads whenever it runs.
 * Drawing and tap handling both derive their rectangles from AdLayout::For, so a change to the
 * layout moves the picture and its touch area together.
 */
#include "sdk/ads/TestAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "sdk/ads/LocalMediation.h"

namespace sdk {
namespace {

const sip::Color kAdFace{0.93f, 0.94f, 0.96f, 1.0f};
const sip::Color kAdEdge{0.55f, 0.58f, 0.64f, 1.0f};
const sip::Color kAdText{0.2f, 0.22f, 0.27f, 1.0f};
const sip::Color kCover{0.07f, 0.08f, 0.1f, 1.0f};

void DrawFrame(sip::Painter& p, const sip::Rect& r, float dp) {
    // The border is 2 dp but at least 2 pixels: a dp of 0.5 still gives 2, a dp of 3 gives 6.
    float edge = std::max(2.0f, 2.0f * dp);
    p.FillRect(r, kAdEdge);
    p.FillRect({r.x + edge, r.y + edge, r.w - 2 * edge, r.h - 2 * edge}, kAdFace);
}

void DrawLabel(sip::Painter& p, const sip::Rect& r, std::string_view text, float size) {
    sip::TextStyle style;
    style.size = size;
    style.color = kAdText;
    p.DrawText(text, r, style);
}

const char* FullscreenTitle(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded:
            return "Test rewarded video";
        case AdFormat::AppOpen:
            return "Test app-open ad";
        default:
            return "Test interstitial";
    }
}

void Draw(sip::Painter& p, const AdScreenState& s, const AdLayout& l, float dp) {
    // Painted back to front: inline ads come first, so the full-screen cover hides them when both
    // are present.
    if (s.mrec.shown) {
        DrawFrame(p, l.mrec, dp);
        DrawLabel(p, l.mrec, "Test MREC 300 x 250", 20 * dp);
    }
    if (s.banner.shown) {
        // A fully transparent background, the default of a view, leaves the strip around the
        // banner unpainted.
        if (s.banner.background.a > 0.0f) p.FillRect(l.bannerStrip, s.banner.background);
        DrawFrame(p, l.banner, dp);
        DrawLabel(p, l.banner, "Test banner", 18 * dp);
    }
    if (!s.fullscreen) return;
    p.FillRect(l.fullscreen, kCover);
    const sip::Rect& full = l.fullscreen;
    sip::Rect card = sip::Rect::Centered(full.center(), {full.w * 0.8f, 200 * dp});
    DrawFrame(p, card, dp);
    DrawLabel(p, {card.x, card.y + card.h * 0.5f, card.w, card.h * 0.5f},
              FullscreenTitle(s.fullscreen->format), 26 * dp);
    std::string detail = "Tap the cross to close";
    // Seconds are rounded up, so 3.2 s left reads as 4 and the text does not reach 0 while time
    // remains.
    if (s.fullscreen->format == AdFormat::Rewarded)
        detail = s.fullscreen->rewardEarned
                     ? "Reward earned"
                     : "Reward in " + std::to_string(static_cast<int>(std::ceil(s.fullscreen->secondsLeft))) +
                           " s";
    DrawLabel(p, {card.x, card.y, card.w, card.h * 0.5f}, detail, 20 * dp);

    const sip::Rect& c = l.closeControl;
    p.FillCircle(c.center(), c.w * 0.5f, sip::Color{1, 1, 1, 0.9f});
    // For a control 50 wide the radius is 25 and the arm 11; the cross tips lie about 15.6 from
    // the centre, inside the disc.
    float arm = c.w * 0.22f;
    glm::vec2 m = c.center();
    p.DrawLine({m.x - arm, m.y - arm}, {m.x + arm, m.y + arm}, 3 * dp, kCover);
    p.DrawLine({m.x - arm, m.y + arm}, {m.x + arm, m.y - arm}, 3 * dp, kCover);
}

AdLayout CurrentLayout(const AdScreenState& s) {
    return AdLayout::For(s, {float(sip::Screen::width()), float(sip::Screen::height())},
                         sip::Screen::safeArea());
}

}  // namespace

TestAdOverlay::TestAdOverlay(LocalMediation& mediation) : mediation_(mediation) {}

TestAdOverlay::~TestAdOverlay() = default;

const AdScreenState& TestAdOverlay::state() const {
    return state_;
}

AdLayout TestAdOverlay::layout() const {
    return CurrentLayout(state_);
}

void TestAdOverlay::Present(const AdScreenState& state) {
    // Taps land on what was on screen when they were made, that is the last frame's ads.
    HandleTap(state_, CurrentLayout(state_));
    state_ = state;
    // One registration is enough, since the callback reads state_ through this on each paint. If
    // no render system exists yet, the next Present tries again.
    if (overlay_.Connected()) return;
    if (sip::RenderSystem* render = sip::RenderSystem::Current())
        overlay_ = render->AddOverlay(kOverlayOrder, [this](sip::Painter& p) {
            glm::vec2 size = p.screenSize();
            Draw(p, state_, AdLayout::For(state_, size, sip::Screen::safeArea()),
                 AdLayout::PixelsPerDp(size));
        });
}

void TestAdOverlay::HandleTap(const AdScreenState& s, const AdLayout& l) {
    // Only a finger the ads took (it landed on one of them) is a tap on them.
    sip::InputSystem* input = sip::InputSystem::Current();
    // Without an input system there is no press, and the method does nothing.
    std::optional<glm::vec2> pressed = input ? input->PressBegan(sip::InputLayer::Overlay) : std::nullopt;
    if (!pressed) return;
    glm::vec2 point = *pressed;
    // A full-screen ad takes the press wherever it lands, so the views beneath it get no clicks.
    if (s.fullscreen) {
        if (l.closeControl.Contains(point))
            mediation_.Close();
        else
            mediation_.ClickFullscreen();
        return;
    }
    // Should the two rectangles overlap, the banner takes the click and the MREC gets none.
    if (s.banner.shown && l.banner.Contains(point))
        mediation_.ClickInline(AdFormat::Banner);
    else if (s.mrec.shown && l.mrec.Contains(point))
        mediation_.ClickInline(AdFormat::MRec);
}

}  // namespace sdk
