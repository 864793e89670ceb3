#include <algorithm>

#include "engine/core/SceneManager.h"
#include "tests/game/loading/BootWorld.h"

namespace {

constexpr double kFrame = 1.0 / 120.0;

// What a launch through the boot showed, frame by frame, measured from the loading scene's start.
struct BootRecord {
    double loadingStart = -1.0;
    double seventyAt = -1.0, fullAt = -1.0, appOpenAt = -1.0, irisClosingAt = -1.0, homeAt = -1.0;
    float largestFrameScale = 0.0f;
    float frameScaleAtPopEnd = 0.0f;
    std::vector<std::string> scenesAtEnd;
    game::ETransitionState endState = game::ETransitionState::GoingIn;
};

BootRecord Boot(int earlierLaunches) {
    BootWorld w(earlierLaunches);
    BootRecord r;
    for (int i = 0; i < 120 * 12; ++i) {
        w.h.Step();
        const double t = sip::Time::time();
        game::Loading* loading = w.loading();
        if (loading && loading->startTime() > 0.0) {  // it has had its first frame
            if (r.loadingStart < 0.0) r.loadingStart = loading->startTime();
            sip::Image* bar = loading->fillbar.get();
            float scale = bar->transform().parent()->localScale().x;
            const double since = t - r.loadingStart;
            if (since <= 0.25) r.largestFrameScale = std::max(r.largestFrameScale, scale);
            if (since <= 0.25) r.frameScaleAtPopEnd = scale;
            if (r.seventyAt < 0.0 && bar->fillAmount() >= 0.7f - 1e-6f) r.seventyAt = since;
            if (r.fullAt < 0.0 && bar->fillAmount() >= 1.0f - 1e-6f) r.fullAt = since;
        }
        if (r.loadingStart >= 0.0) {
            const double since = t - r.loadingStart;
            if (r.homeAt < 0.0 && w.homeBuiltAt >= 0.0) r.homeAt = w.homeBuiltAt - r.loadingStart;
            if (r.appOpenAt < 0.0 && w.mediation().fullscreenFormat() == sdk::AdFormat::AppOpen)
                r.appOpenAt = since;
            if (r.irisClosingAt < 0.0 && w.iris()->TransitionState() != game::ETransitionState::Out)
                r.irisClosingAt = since;
        }
    }
    r.scenesAtEnd = sip::SceneManager::LoadedSceneNames();
    r.endState = w.iris()->TransitionState();
    return r;
}

}  // namespace

// The first launch ever fills the bar faster and offers no app-open ad; later launches take 2 s
// and 3 s for the two phases and show the ready app-open ad once the home scene has loaded. Either
// way the iris starts to close 0.2 s after the request, and the boot ends on the home scene alone.
TEST(Loading, BarCurvesAppOpenRequestAndIrisOfFirstAndLaterLaunches) {
    struct Case {
        const char* what;
        int earlierLaunches;
        double seventy, full, iris;
        bool appOpen;
    };
    const Case cases[] = {
        {"first launch", 0, 2.25, 4.25, 5.45, false},
        {"second launch", 1, 3.25, 6.25, 7.45, true},
        {"tenth launch", 9, 3.25, 6.25, 7.45, true},
    };
    for (const Case& c : cases) {
        BootRecord r = Boot(c.earlierLaunches);
        ASSERT_GE(r.loadingStart, 1.5) << c.what << ": Idle waits 1.5 s";
        EXPECT_LT(r.loadingStart, 1.5 + 4 * kFrame) << c.what;
        EXPECT_NEAR(r.seventyAt, c.seventy, kFrame) << c.what;
        EXPECT_NEAR(r.fullAt, c.full, kFrame) << c.what;
        EXPECT_NEAR(r.irisClosingAt, c.iris, kFrame) << c.what;
        EXPECT_GT(r.largestFrameScale, 1.02f) << c.what << ": the frame pops in past its size";
        EXPECT_NEAR(r.frameScaleAtPopEnd, 1.0f, 1e-4f) << c.what;
        if (c.appOpen) {
            EXPECT_GT(r.appOpenAt, r.homeAt) << c.what << ": asked for only once the home scene is there";
            EXPECT_NEAR(r.irisClosingAt - r.appOpenAt, 0.2, kFrame) << c.what;
        } else {
            EXPECT_LT(r.appOpenAt, 0.0) << c.what;
        }
        EXPECT_EQ(r.scenesAtEnd, (std::vector<std::string>{"Home"})) << c.what;
        EXPECT_EQ(r.endState, game::ETransitionState::Out) << c.what;
    }
}

// The iris closes whatever the app-open ad does: none ready, or one that fails to show.
TEST(Loading, IrisClosesWhetherOrNotTheAppOpenAdShows) {
    for (bool failShow : {false, true}) {
        BootWorld w(1);
        if (failShow)
            w.mediation().FailNextShow(sdk::AdFormat::AppOpen, 5);
        else
            w.mediation().SetFill(sdk::AdFormat::AppOpen, false);
        w.h.StepSeconds(1.6 + 7.45 + 0.6);
        EXPECT_EQ(sip::SceneManager::LoadedSceneNames(), (std::vector<std::string>{"Home"})) << failShow;
        EXPECT_EQ(w.iris()->TransitionState(), game::ETransitionState::Out) << failShow;
        EXPECT_FALSE(w.mediation().fullscreenFormat()) << failShow;
    }
}

// The loading sequence starts the SDK once; the home scene's call for `--start` changes nothing.
TEST(Loading, InitRunsOncePerLaunch) {
    BootWorld w(0);
    w.h.StepSeconds(4.0);
    game::AdsManager* ads = game::AdsManager::Instance();
    ASSERT_TRUE(w.mediation().IsInitialized());
    const double capping = ads->timeCloseIntersAds;
    const int loads = w.mediation().loadsStarted(sdk::AdFormat::Interstitial);
    ads->Init();
    w.h.StepSeconds(2.0);
    EXPECT_EQ(ads->timeCloseIntersAds, capping);
    EXPECT_EQ(w.mediation().loadsStarted(sdk::AdFormat::Interstitial), loads);
}
