#include <gtest/gtest.h>

#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/Screen.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "sdk/ads/TestAdOverlay.h"
#include "sdk/core/Services.h"

using namespace sdk;

TEST(AdLayout, PlaceholdersSitAtTheBottomCentreOfTheSafeArea) {
    AdScreenState s;
    AdLayout l = AdLayout::For(s, {1080, 1920}, {0, 60, 1080, 1800});
    // Here dp is 2.7 pixels, which makes the banner 864 by 135 pixels and the mrec 810 wide.
    float dp = 1080.0f / 400.0f;
    EXPECT_FLOAT_EQ(l.banner.w, 320 * dp);
    EXPECT_FLOAT_EQ(l.banner.h, 50 * dp);
    EXPECT_FLOAT_EQ(l.banner.center().x, 540);
    EXPECT_FLOAT_EQ(l.banner.y, 60);
    EXPECT_FLOAT_EQ(l.mrec.w, 300 * dp);
    EXPECT_FLOAT_EQ(l.mrec.center().x, 540);
    EXPECT_FLOAT_EQ(l.mrec.y, 60);
    EXPECT_EQ(l.bannerStrip, (sip::Rect{0, 60, 1080, 50 * dp}));
    // The fullscreen ad ignores the safe area and starts at 0, whereas the banner and its strip
    // start at the safe area's lower edge, 60.
    EXPECT_EQ(l.fullscreen, (sip::Rect{0, 0, 1080, 1920}));
    EXPECT_FLOAT_EQ(l.closeControl.x + l.closeControl.w, 1080 - 16 * dp);
    // The safe area ends at 60 + 1800 = 1860, so the control's top edge lies at 1860 - 43.2 =
    // 1816.8, not measured from the screen's 1920.
    EXPECT_FLOAT_EQ(l.closeControl.y + l.closeControl.h, 1860 - 16 * dp);

    s.banner.adaptive = true;
    EXPECT_FLOAT_EQ(AdLayout::For(s, {1920, 1080}, {0, 0, 1920, 1080}).banner.w, 1920)
        << "adaptive spans the width";
}

TEST(AdLayout, FullscreenAdCoversEveryPoint) {
    AdScreenState s;
    // One layout serves all the stages below, because Covers takes what is shown from the state
    // and the layout holds just the rectangles.
    AdLayout l = AdLayout::For(s, {1080, 1920}, {0, 0, 1080, 1920});
    EXPECT_FALSE(AdLayout::Covers(s, l, l.banner.center())) << "nothing shown";
    s.banner.shown = true;
    EXPECT_TRUE(AdLayout::Covers(s, l, l.banner.center()));
    EXPECT_FALSE(AdLayout::Covers(s, l, {540, 1500}));
    s.fullscreen = AdScreenState::Fullscreen{};
    EXPECT_TRUE(AdLayout::Covers(s, l, {540, 1500}));
}

namespace {

// The stand-in drawing into a small headless screen, an interstitial and a rewarded ad loaded.
class OverlayRun : public ::testing::Test {
  protected:
    // The order matters: the render system needs an open display, and the overlay needs the
    // mediation that Services holds. A failed assertion here ends SetUp and keeps the test body
    // from running.
    void SetUp() override {
        sip::DisplayOptions options;
        options.headless = true;
        options.screenWidth = 360;
        options.screenHeight = 640;
        std::string error;
        display = sip::Display::Open(options, error);
        ASSERT_TRUE(display) << error;
        h = std::make_unique<sip::HeadlessHarness>();
        render = &h->engine().AddSystem<sip::RenderSystem>(*display);
        render->SetDrawEveryFrame(false);  // captures still draw the frame
        ServicesConfig config;
        // With no latency, the single step after LoadRewardedAd is enough for the ad to be ready.
        config.mediation.loadLatency = 0.0;
        services = &h->engine().AddSystem<Services>(config);
        services->SetNetworkProbe([] { return true; });
        auto overlay = std::make_unique<TestAdOverlay>(services->localMediation());
        // The pointer is taken before the move, which empties the unique_ptr.
        presenter = overlay.get();
        services->SetAdPresenter(std::move(overlay));
        h->Boot("Empty", [](sip::Scene&) {});
        // The listeners are in place before the SDK starts and the ad loads, so no event can come
        // too early to be heard.
        auto& cb = m().callbacks(AdFormat::Rewarded);
        cb.onReceivedReward.AddListener(
            [this](const std::string&, const AdReward&, const AdInfo&) { heard.push_back("reward"); });
        cb.onHidden.AddListener([this](const std::string&, const AdInfo&) { heard.push_back("hidden"); });
        cb.onClicked.AddListener([this](const std::string&, const AdInfo&) { heard.push_back("clicked"); });
        m().SetSdkKey(std::string(86, 'k'));
        m().InitializeSdk();
        h->StepSeconds(0.2);
        m().LoadRewardedAd("rew");
        h->Step();
    }
    // The harness goes first, since its render system was built on the display. The raw pointers
    // below dangle from here on.
    void TearDown() override {
        h.reset();
        display.reset();
    }
    LocalMediation& m() { return services->localMediation(); }
    // The colour of a screen pixel (origin bottom left) in the frame just drawn, 0..255 per channel.
    std::array<int, 3> Pixel(glm::vec2 p) {
        SDL_Surface* s = render->CaptureSurface(1);
        EXPECT_TRUE(s);
        // EXPECT_TRUE does not stop the function, so a failed capture has to leave before the
        // surface is read.
        if (!s) return {};
        // Surface rows run from the top, so y = 0 at the bottom of a 640 high frame becomes row
        // 639.
        int x = static_cast<int>(p.x), y = s->h - 1 - static_cast<int>(p.y);
        // The pitch counts bytes, and a quarter of it is the row length in 32-bit pixels.
        Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        SDL_FreeSurface(s);
        return {r, g, b};
    }
    // A tap of finger 0 at a screen point (origin bottom left).
    void Tap(glm::vec2 p) {
        // Touches count y from the top, and 640 must match the screen height set in SetUp.
        h->TouchDown(0, p.x, 640 - p.y);
        // This step gives the press a frame of its own before the release.
        h->Step();
        h->TouchUp(0);
        h->Step();
    }

    std::unique_ptr<sip::Display> display;
    std::unique_ptr<sip::HeadlessHarness> h;
    sip::RenderSystem* render = nullptr;
    Services* services = nullptr;
    TestAdOverlay* presenter = nullptr;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(OverlayRun, BannerPlaceholderIsDrawnAtTheBottom) {
    m().CreateBanner("ban", AdViewPosition::BottomCenter);
    m().SetBannerBackgroundColor("ban", sip::Color{0, 0, 0, 1});
    m().ShowBanner("ban");
    h->Step(2);
    AdLayout l = presenter->layout();
    ASSERT_TRUE(presenter->state().banner.shown);
    // The sample lies 40% of the height above the centre, so it is still inside the face but close
    // to its top edge.
    auto face = Pixel(l.banner.center() + glm::vec2(0, l.banner.h * 0.4f));
    EXPECT_GT(face[0], 200) << "the light face of the placeholder";
    // The banner is centred and narrower than the screen, so x = 2 falls on the strip to its left.
    auto strip = Pixel({2, l.bannerStrip.center().y});
    EXPECT_EQ(strip, (std::array<int, 3>{0, 0, 0})) << "the opaque black background beside it";
}

TEST_F(OverlayRun, CloseControlEndsARewardedAdEarlyWithoutReward) {
    m().ShowRewardedAd("rew");
    h->Step(2);
    ASSERT_TRUE(presenter->state().fullscreen);
    // Setting the variable to a file name keeps a picture of the ad; the checks do not depend on
    // it.
    if (const char* out = std::getenv("SIP_AD_CAPTURE")) render->Capture(out);
    auto cover = Pixel({10, 320});
    EXPECT_LT(cover[0], 40) << "the game is covered";
    Tap(presenter->layout().fullscreen.center());  // the ad itself
    EXPECT_EQ(heard, std::vector<std::string>{"clicked"});
    EXPECT_TRUE(services->AdCovers({10, 10})) << "touches beneath belong to the ad";
    Tap(presenter->layout().closeControl.center());
    EXPECT_FALSE(m().fullscreenFormat());
    EXPECT_FALSE(services->AdCovers({10, 10}));
    EXPECT_EQ(heard, (std::vector<std::string>{"clicked", "hidden"}));
}

TEST_F(OverlayRun, RewardedAdCountsDownToItsReward) {
    m().ShowRewardedAd("rew");
    h->StepSeconds(2.0);
    // Three seconds left after two means a countdown of five. The next 3.1 seconds pass its end,
    // and the ad stays open with the reward earned until it is closed.
    EXPECT_NEAR(presenter->state().fullscreen->secondsLeft, 3.0, 0.02);
    h->StepSeconds(3.1);
    EXPECT_TRUE(presenter->state().fullscreen->rewardEarned);
    EXPECT_EQ(heard, std::vector<std::string>{"reward"});
    Tap(presenter->layout().closeControl.center());
    EXPECT_EQ(heard, (std::vector<std::string>{"reward", "hidden"}));
}
