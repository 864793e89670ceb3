/*
 * Drives the game's ad logic against a simulated mediation SDK on a stepped clock and checks what
 * it shows, reloads and reports. Tests build their own AdsWorld, set options and fill before
 * InitAds, then make a request and step frames so that SDK callbacks arrive. ClearRecords is
 * called just before the action under test, so that event lists can be compared exactly without
 * the start-up noise. Time scale and screen size are global to the process, so tests that change
 * them have to put them back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "game/ads/FirebaseRemoteData.h"
#include "sdk/ads/AdsCommands.h"
#include "tests/game/ads/AdsWorld.h"

using namespace game;
using Names = std::vector<std::string>;
using sdk::AdFormat;

namespace {

// Length of one simulated frame in seconds. It turns frame counts into seconds (3600 frames are 30
// s) and sizes the timing tolerances.
constexpr double kFrame = 1.0 / 120.0;

// Needs a loaded interstitial and an elapsed capping interval, or Finish has nothing to end. The
// first step lets the show take effect, the second delivers the close. A failed ASSERT here
// returns only from this helper, and the calling test carries on.
void ShowAndFinishInterstitial(AdsWorld& w) {
    w.ads->ShowInterstitial(false);
    w.h.Step();
    ASSERT_TRUE(w.mediation().Finish());
    w.h.Step();
}

}  // namespace

// ---- capping ----------------------------------------------------------------------------------

TEST(InterstitialCapping, FirstRequestOfALaunchPasses) {
    // No ad has been closed in this world yet, so there is no interval to wait out. The checks
    // follow without a step because the events and the show happen inside the call.
    AdsWorld w;
    w.InitAds();
    w.ClearRecords();
    w.ads->ShowInterstitial(false);
    EXPECT_EQ(w.AttributionEvents(),
              (Names{"af_inters_call_show", "af_inters_passed_capping_time", "af_inters_available"}));
    EXPECT_EQ(w.mediation().fullscreenFormat(), AdFormat::Interstitial);
}

// The two kinds of close share one capping clock. Each is tried just below the limit and exactly
// on it, which pins the comparison as inclusive: 30 s passes, 29.9 s does not.
TEST(InterstitialCapping, CountsFromTheLastCloseOfAnInterstitialOrRewarded) {
    struct Case {
        const char* what;
        bool closeRewarded;
        // Whole frames keep the boundary exact: 3588 / 120 = 29.9 s and 3600 / 120 = 30 s.
        int framesAfterClose;
        Names expected;
    };
    // A request that is let through reports all three events. A capped one stops after the first,
    // so the length of the list tells the outcome.
    const Names passed{"af_inters_call_show", "af_inters_passed_capping_time", "af_inters_available"};
    const Case cases[] = {
        {"29.9 s after an interstitial", false, 3588, {"af_inters_call_show"}},
        {"30 s after an interstitial", false, 3600, passed},
        {"29.9 s after a rewarded left early", true, 3588, {"af_inters_call_show"}},
        {"30 s after a rewarded left early", true, 3600, passed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsWorld w;
        w.InitAds();
        if (c.closeRewarded) {
            w.ads->ShowRewarded(nullptr, "", nullptr);
            w.h.Step();
            // Close leaves the ad before its reward, unlike Finish. Even an unrewarded view has to
            // restart the interval.
            ASSERT_TRUE(w.mediation().Close());
            w.h.Step();
        } else {
            ShowAndFinishInterstitial(w);
        }
        double closedAt = w.ads->timeCloseIntersAds;
        EXPECT_NEAR(closedAt, w.Now(), 1e-9) << "the close was just delivered";
        w.h.Step(c.framesAfterClose);
        // Confirms that the stepped frames really amount to the intended seconds, since the
        // capping result means little if the clock drifted.
        EXPECT_NEAR(w.Now() - closedAt, c.framesAfterClose * kFrame, 1e-6);
        // The next interstitial must already be loaded. Otherwise a short event list could come
        // from a missing ad instead of from capping.
        ASSERT_TRUE(w.mediation().IsInterstitialReady("inter-unit"));
        w.ClearRecords();
        w.ads->ShowInterstitial(false);
        EXPECT_EQ(w.AttributionEvents(), c.expected);
    }
}

// The wait of 40 s lies between the 30 s that suffices without a remote value and the configured
// 45 s. The request is refused only if the remote value is really used.
TEST(InterstitialCapping, IntervalComesFromRemoteConfiguration) {
    AdsWorld::Options o;
    // Remote values are strings and are handed over before the world is built, so they are in
    // place when the ads start.
    o.remoteValues = {{"inter_ad_capping_time", "45"}};
    AdsWorld w(o);
    w.InitAds();
    ASSERT_EQ(FirebaseRemoteData::INTER_AD_CAPPING_TIME(), 45);
    ShowAndFinishInterstitial(w);
    w.Seconds(40.0);
    w.ClearRecords();
    w.ads->ShowInterstitial(false);
    EXPECT_EQ(w.AttributionEvents(), Names{"af_inters_call_show"});
}

// ---- retries ----------------------------------------------------------------------------------

TEST(LoadRetries, BackOffPerFormatUpToOneMinute) {
    AdsWorld w;
    // Fill is switched off before InitAds so that the very first load fails too and the measured
    // sequence starts at its first delay.
    for (AdFormat f : sdk::kAllAdFormats) w.mediation().SetFill(f, false);
    w.InitAds();
    // Long enough for the slower sequence: 2 + 4 + 8 + 16 + 32 + 5 * 64 = 382 s. The inline one
    // needs 1 + 2 + 4 + 8 + 16 + 32 + 4 * 64 = 319 s.
    w.Seconds(390.0);
    // Delays double up to 64 s and then stay there. Fullscreen formats start at 2 s, banner and
    // MREC at 1 s, so the inline formats reach the ceiling one retry later.
    const std::vector<double> fullscreen{2, 4, 8, 16, 32, 64, 64, 64, 64, 64};
    const std::vector<double> inlineAds{1, 2, 4, 8, 16, 32, 64, 64, 64, 64};
    struct Case {
        const char* event;
        const std::vector<double>& delays;
    };
    for (Case c : {Case{"ad_inter_fail", fullscreen}, Case{"ad_reward_fail", fullscreen},
                   Case{"ad_open_fail", fullscreen}, Case{"ad_banner_fail", inlineAds},
                   Case{"ad_mrec_fail", inlineAds}}) {
        SCOPED_TRACE(c.event);
        std::vector<double> t = w.TimesOf(c.event);
        // Ten delays lie between eleven failures, hence the extra one.
        ASSERT_GE(t.size(), c.delays.size() + 1);
        // Failures are seen only on frame boundaries, so a delay may be off by about a frame. The
        // tolerance is 1.5 / 120 = 0.0125 s.
        for (size_t i = 0; i < c.delays.size(); ++i)
            EXPECT_NEAR(t[i + 1] - t[i], c.delays[i], 1.5 * kFrame) << "retry after failure " << i + 1;
    }
}

// Reaches a later point of both sequences, lets a load succeed, then fails again. Without the
// reset the next delays would be 16 s and 16 s instead of 2 s and 1 s.
TEST(LoadRetries, SuccessRestartsTheSequence) {
    AdsWorld w;
    w.mediation().SetFill(AdFormat::Interstitial, false);
    w.mediation().SetFill(AdFormat::Banner, false);
    w.InitAds();
    w.Seconds(8.0);  // failures: interstitial after 2 and 4 s more, banner after 1, 2 and 4 s more
    // Interstitial failures fall at about 0, 2 and 6 s, banner failures at 0, 1, 3 and 7 s. The
    // next retries are due at about 14 and 15 s.
    ASSERT_EQ(w.ads->interstitialRetryAttempt, 3);
    ASSERT_EQ(w.ads->bannerRetryAttempt, 4);
    w.mediation().SetFill(AdFormat::Interstitial, true);
    w.mediation().SetFill(AdFormat::Banner, true);
    // Runs to about 24 s, past both pending retries, which now succeed and clear the counters.
    w.Seconds(16.0);
    ASSERT_EQ(w.ads->interstitialRetryAttempt, 0);
    ASSERT_EQ(w.ads->bannerRetryAttempt, 0);

    // Fail again: the next retries wait 2 s (interstitial, reloading after its close) and 1 s (banner).
    w.mediation().SetFill(AdFormat::Interstitial, false);
    w.mediation().SetFill(AdFormat::Banner, false);
    w.ClearRecords();
    // The interstitial loaded earlier can still be shown with fill off. Only the reload after its
    // close fails, which starts the new sequence.
    ShowAndFinishInterstitial(w);
    // The banner has no close to trigger a reload, so its failing load is requested by hand.
    w.ads->LoadBanner();
    w.Seconds(5.0);
    auto inter = w.TimesOf("ad_inter_fail");
    auto banner = w.TimesOf("ad_banner_fail");
    ASSERT_GE(inter.size(), 2u);
    ASSERT_GE(banner.size(), 2u);
    EXPECT_NEAR(inter[1] - inter[0], 2.0, 1.5 * kFrame);
    EXPECT_NEAR(banner[1] - banner[0], 1.0, 1.5 * kFrame);
}

// ---- rewarded ---------------------------------------------------------------------------------

TEST(Rewarded, RewardIsReportedBeforeTheActionRuns) {
    // The reward action writes to the same log as the reports, so one comparison of lines proves
    // the order: both completion events come first, then the action.
    AdsWorld w;
    w.InitAds();
    w.ClearRecords();
    int rewards = 0;
    w.ads->ShowRewarded(
        [&] {
            ++rewards;
            sip::Log::Info("reward action");
        },
        "shop", nullptr);
    // Lets the display callback arrive before the ad is finished, which puts the two displayed
    // lines ahead of the completed ones.
    w.h.Step();
    EXPECT_TRUE(sdk::RunAdsCommand(w.mediation(), {"finish"}).empty());
    w.h.Step();
    EXPECT_EQ(w.Lines(),
              (Names{
                  "[info] Appsflyer EVENT af_rewarded_call_show",
                  "[info] Appsflyer EVENT af_rewarded_available",
                  "[info] Appsflyer EVENT af_rewarded_ad_displayed",
                  "[info] FIREBASE EVENT : ad_reward_show / paramKey:placement / paramValue:shop",
                  "[info] Appsflyer EVENT af_rewarded_ad_completed",
                  "[info] FIREBASE EVENT : ad_reward_complete / paramKey:placement / paramValue:shop",
                  "[info] reward action",
              }));
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(w.ads->callbackReward) << "the action stays set";
}

TEST(Rewarded, LeftEarlyRunsNothingRestartsCappingAndReloadsLater) {
    AdsWorld w;
    w.InitAds();
    int rewards = 0;
    w.ads->ShowRewarded([&] { ++rewards; }, "", nullptr);
    w.h.Step();
    w.Seconds(4.0);  // a second short of its reward
    w.ClearRecords();
    int loads = w.mediation().loadsStarted(AdFormat::Rewarded);
    // Stopped time makes the later check meaningful: a scale of 1 can only come from the close
    // restoring it.
    sip::Time::SetTimeScale(0.0f);
    EXPECT_TRUE(sdk::RunAdsCommand(w.mediation(), {"leave"}).empty());
    w.h.Step();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(w.AttributionEvents(), Names{});
    EXPECT_NEAR(w.ads->timeCloseIntersAds, w.Now(), 1e-9);
    EXPECT_FLOAT_EQ(sip::Time::timeScale(), 1.0f);
    // Brackets the reload delay: nothing has started 0.45 s after the close, and exactly one load
    // has by 0.55 s.
    w.Seconds(0.45);
    EXPECT_EQ(w.mediation().loadsStarted(AdFormat::Rewarded), loads);
    w.Seconds(0.1);
    EXPECT_EQ(w.mediation().loadsStarted(AdFormat::Rewarded), loads + 1);
}

// A request without a loaded ad must leave no placement or reward action behind that a later ad
// could pick up. The first call also shows that a null no-ads callback is accepted.
TEST(Rewarded, WithoutFillOnlyTheRequestIsReported) {
    AdsWorld w;
    w.mediation().SetFill(AdFormat::Rewarded, false);
    w.InitAds();
    w.ClearRecords();
    int rewards = 0;
    w.ads->ShowRewarded([&] { ++rewards; }, "shop", nullptr);
    EXPECT_EQ(w.Lines(), Names{"[info] Appsflyer EVENT af_rewarded_call_show"});
    EXPECT_EQ(w.AttributionEvents(), Names{"af_rewarded_call_show"});
    EXPECT_EQ(w.AnalyticsEvents(), Names{});
    EXPECT_EQ(w.ads->placement, "");
    EXPECT_FALSE(w.ads->callbackReward);
    EXPECT_FALSE(w.mediation().fullscreenFormat());

    int noAds = 0;
    w.ads->ShowRewarded([&] { ++rewards; }, "shop", [&] { ++noAds; });
    EXPECT_EQ(noAds, 1) << "onNoADS runs at once";
    EXPECT_EQ(rewards, 0);
}

// The reward runs inside the call, with no frame stepped and no ad shown.
TEST(Rewarded, TestRewardGrantsAtOnceAndReportsNothing) {
    AdsWorld w;
    w.InitAds();
    w.ads->isTestReward = true;
    w.ClearRecords();
    int rewards = 0;
    w.ads->ShowRewarded([&] { ++rewards; }, "", nullptr);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(w.AttributionEvents(), Names{});
}

// With the cheat option InitAds leaves the mediation uninitialized, and a rewarded request takes
// the same no-ads path as one without fill.
TEST(Rewarded, DeveloperSwitchNeverStartsTheSdk) {
    AdsWorld::Options o;
    o.cheat = true;
    AdsWorld w(o);
    w.InitAds();
    EXPECT_FALSE(w.mediation().IsInitialized());
    int noAds = 0;
    w.ads->ShowRewarded(nullptr, "", [&] { ++noAds; });
    EXPECT_EQ(noAds, 1);
}

// ---- app-open ---------------------------------------------------------------------------------

TEST(AppOpen, FirstLaunchWaitsForAReturnFromTheBackground) {
    AdsWorld w;
    ASSERT_EQ(w.ads->OpenGameCount(), 0);
    w.InitAds();
    // The ad is ready, so the refusal below comes from this being the first launch and not from a
    // missing ad.
    ASSERT_TRUE(w.mediation().IsAppOpenAdReady("aoa-unit"));
    w.ads->ShowAOA(nullptr, false);
    EXPECT_FALSE(w.mediation().fullscreenFormat());
    EXPECT_FALSE(w.ads->aoaShowing);

    // Pause and resume are handled inside SetPaused, so no step is needed between them and the
    // checks. Going out counts the pause and stamps the time, coming back shows the ad.
    w.h.engine().SetPaused(true);
    EXPECT_EQ(w.ads->onPauseCount, 1);
    EXPECT_NEAR(w.ads->timeOutGame, w.Now(), 1e-9);
    w.h.engine().SetPaused(false);
    EXPECT_EQ(w.mediation().fullscreenFormat(), AdFormat::AppOpen);
    EXPECT_TRUE(w.ads->aoaShowing);
}

TEST(AppOpen, LaterLaunchShowsOneAtOnceAndNoSecondOnResume) {
    AdsWorld::Options o;
    o.earlierLaunches = 1;
    AdsWorld w(o);
    ASSERT_EQ(w.ads->OpenGameCount(), 1);
    w.InitAds();
    w.ads->ShowAOA(nullptr, false);
    EXPECT_EQ(w.mediation().fullscreenFormat(), AdFormat::AppOpen);
    w.h.Step();
    // A retry still pending from an earlier failure can load another one meanwhile.
    w.ads->LoadAOA();
    w.h.Step(2);
    // A second ad must be ready here. Otherwise the resume would show nothing for lack of an ad,
    // and the guard by aoaShowing would go untested.
    ASSERT_TRUE(w.mediation().IsAppOpenAdReady("aoa-unit"));
    w.ClearRecords();
    w.h.engine().SetPaused(true);
    w.h.engine().SetPaused(false);
    w.h.Step();
    EXPECT_TRUE(w.ads->aoaShowing);
    EXPECT_EQ(w.AnalyticsEvents(), Names{}) << "no second show, so no display failure either";

    ASSERT_TRUE(w.mediation().Finish());
    w.h.Step();
    EXPECT_FALSE(w.ads->aoaShowing);
}

// aoaShowing goes up with the request, before the outcome is known. The failure has to lower it
// again, or the resume would be refused as if an ad were still on screen.
TEST(AppOpen, DisplayFailureLetsTheNextResumeShowOne) {
    AdsWorld::Options o;
    o.earlierLaunches = 3;
    AdsWorld w(o);
    w.InitAds();
    w.mediation().FailNextShow(AdFormat::AppOpen, 9);
    w.ads->ShowAOA(nullptr, false);
    EXPECT_TRUE(w.ads->aoaShowing);
    w.h.Step();
    EXPECT_FALSE(w.ads->aoaShowing);
    // One more frame lets the reload started by the failure complete.
    w.h.Step();
    ASSERT_TRUE(w.mediation().IsAppOpenAdReady("aoa-unit"));
    w.h.engine().SetPaused(true);
    w.h.engine().SetPaused(false);
    EXPECT_EQ(w.mediation().fullscreenFormat(), AdFormat::AppOpen);
}

// ---- display failures -------------------------------------------------------------------------

TEST(DisplayFailure, ReloadsAtOnce) {
    struct Case {
        AdFormat format;
        const char* event;
        std::string errormsg;
        bool restoresTimeScale;
    };
    // The message ends in the error code given to FailNextShow. The app-open case differs from the
    // others in leaving the time scale alone.
    const Case cases[] = {
        {AdFormat::Interstitial, "ad_inter_fail", "FailToShow_77", true},
        {AdFormat::Rewarded, "ad_reward_fail", "RewardedFailedToDisplay_77", true},
        {AdFormat::AppOpen, "ad_open_fail", "AOAFailedToDisplay_77", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sdk::AdFormatName(c.format));
        AdsWorld::Options o;
        // One earlier launch lets ShowAOA show at once instead of waiting for a resume.
        o.earlierLaunches = 1;
        AdsWorld w(o);
        w.InitAds();
        w.mediation().FailNextShow(c.format, 77);
        // A scale of 0.5 tells the two outcomes apart: restored to 1, or left untouched.
        sip::Time::SetTimeScale(0.5f);
        int loads = w.mediation().loadsStarted(c.format);
        w.ClearRecords();
        switch (c.format) {
            case AdFormat::Interstitial:
                w.ads->ShowInterstitial(false);
                break;
            case AdFormat::Rewarded:
                w.ads->ShowRewarded(nullptr, "", nullptr);
                break;
            default:
                w.ads->ShowAOA(nullptr, false);
                break;
        }
        w.h.Step();
        EXPECT_EQ(w.mediation().loadsStarted(c.format), loads + 1) << "in the frame the failure arrived";
        ASSERT_EQ(w.TimesOf(c.event).size(), 1u);
        // The failure has to be the latest event recorded, with the error text as its last
        // parameter.
        const auto& params = w.services->localAnalytics().events().back().parameters;
        ASSERT_FALSE(params.empty());
        EXPECT_EQ(params.back(), sdk::AnalyticsParameter::Text("errormsg", c.errormsg));
        EXPECT_FLOAT_EQ(sip::Time::timeScale(), c.restoresTimeScale ? 1.0f : 0.5f);
        // The app-open case leaves 0.5 behind, and the scale is shared by the whole process.
        sip::Time::SetTimeScale(1.0f);
    }
}

// ---- banner and MREC --------------------------------------------------------------------------

TEST(Banner, ParametersFollowTheOrientation) {
    struct Case {
        int width, height;
        const char* adaptive;
        sip::Color background;
    };
    for (Case c : {Case{1080, 1920, "false", sip::Color{0, 0, 0, 1}},
                   Case{1920, 1080, "true", sip::Color{0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.adaptive);
        AdsWorld w;
        // The orientation matters only while InitAds creates the banner. The portrait size goes
        // back right afterwards, which also keeps the landscape case from leaking into later
        // tests.
        sip::Screen::Set(c.width, c.height);
        w.InitAds();
        sip::Screen::Set(1080, 1920);
        auto view = w.mediation().view(AdFormat::Banner, "banner-unit");
        ASSERT_TRUE(view);
        EXPECT_EQ(view->position, sdk::AdViewPosition::BottomCenter);
        EXPECT_EQ(view->extraParameters,
                  (std::map<std::string, std::string>{{"adaptive_banner", c.adaptive}}));
        EXPECT_EQ(view->background, c.background);
        EXPECT_FALSE(view->visible) << "loading does not show it";
        w.ads->ShowBanner();
        EXPECT_TRUE(w.mediation().screen().banner.shown);
        w.ads->HideBanner();
        EXPECT_FALSE(w.mediation().screen().banner.shown);
    }
}

// The case with an identifier runs the same calls, which shows that they would create and show a
// view. With an empty one, load, show and hide all pass quietly, without even a failure event.
TEST(MRec, EmptyIdentifierMakesEveryRequestANoOp) {
    struct Case {
        std::string mrecID;
        int views;
        bool shown;
    };
    for (Case c : {Case{"mrec-unit", 1, true}, Case{"", 0, false}}) {
        SCOPED_TRACE("mrecID '" + c.mrecID + "'");
        AdsWorld::Options o;
        o.mrecID = c.mrecID;
        AdsWorld w(o);
        w.InitAds();
        w.ads->LoadMREC();
        w.ads->ShowMREC();
        w.h.Step();
        EXPECT_EQ(w.mediation().viewsCreated(AdFormat::MRec), c.views);
        EXPECT_EQ(w.mediation().screen().mrec.shown, c.shown);
        EXPECT_EQ(w.TimesOf("ad_mrec_load").size(), c.views ? 1u : 0u);
        EXPECT_EQ(w.TimesOf("ad_mrec_fail").size(), 0u);
        w.ads->HideMREC();
        EXPECT_FALSE(w.mediation().screen().mrec.shown);
    }
}

// ---- revenue ----------------------------------------------------------------------------------

TEST(Revenue, EveryPaidImpressionGoesToBothServicesWithoutALogLine) {
    AdsWorld w;
    w.InitAds();
    w.ClearRecords();
    w.ads->ShowBanner();
    w.h.Step();
    using P = sdk::AnalyticsParameter;
    // One banner impression must give exactly one analytics event and one attribution record, with
    // the same amount, currency and unit.
    const auto& events = w.services->localAnalytics().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ad_impression");
    EXPECT_EQ(events[0].parameters,
              (std::vector<P>{P::Text("ad_platform", "AppLovin"), P::Text("ad_source", "LocalTestNetwork"),
                              P::Text("ad_unit_name", "banner-unit"), P::Text("ad_format", ""),
                              P::Number("value", 0.0002), P::Text("currency", "USD")}));
    const auto& records = w.services->localAttribution().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].isRevenue);
    EXPECT_EQ(records[0].name, "LocalTestNetwork");
    EXPECT_EQ(records[0].mediation, sdk::MediationNetwork::ApplovinMax);
    EXPECT_DOUBLE_EQ(records[0].amount, 0.0002);
    EXPECT_EQ(records[0].currency, "USD");
    EXPECT_EQ(records[0].values, (sdk::StringDictionary{{"ad_format", ""}, {"ad_unit_name", "banner-unit"}}));
    // Ordinary events leave a line in the log, as the rewarded test shows. Revenue must not.
    EXPECT_EQ(w.Lines(), Names{});
}

TEST(Revenue, FullscreenImpressionsArePaidExceptAppOpen) {
    AdsWorld::Options o;
    // Without an earlier launch ShowAOA would wait for a resume, and the app-open exception would
    // not be exercised.
    o.earlierLaunches = 1;
    AdsWorld w(o);
    w.InitAds();
    w.ClearRecords();
    ShowAndFinishInterstitial(w);
    w.ads->ShowRewarded(nullptr, "", nullptr);
    w.h.Step();
    w.mediation().Finish();
    w.h.Step();
    w.ads->ShowAOA(nullptr, false);
    w.h.Step();
    std::vector<std::string> units;
    for (auto& e : w.services->localAnalytics().events())
        if (e.name == "ad_impression") units.push_back(std::get<std::string>(e.parameters[2].value));
    EXPECT_EQ(units, (Names{"inter-unit", "rewarded-unit"}));
}

// ---- launch counter ---------------------------------------------------------------------------

TEST(LaunchCounter, CountsEveryLaunchInTheStore) {
    // The process id keeps test runs going on side by side out of each other's folder. The folder
    // is emptied first in case an earlier process with the same id left one.
    auto dir = std::filesystem::temp_directory_path() / ("sip_launch_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (int launch = 0; launch < 3; ++launch) {
        SCOPED_TRACE(launch);
        AdsWorld::Options o;
        o.dataDir = dir.string();
        AdsWorld w(o);
        // OpenGameCount tells how many launches came before this one, while the store already
        // includes it: the first launch reads 0 and stores 1. The default of -1 would expose a
        // missing key.
        EXPECT_EQ(w.ads->OpenGameCount(), launch);
        EXPECT_EQ(w.h.engine().prefs().GetInt("OpenGameCount", -1), launch + 1);
        w.h.engine().Quit();
    }
    std::filesystem::remove_all(dir);
}

// A count at the top of its range stays there, launch after launch.
TEST(LaunchCounter, SaturatesAtTheTopOfItsRange) {
    // The first value takes the last possible step, from INT_MAX - 1 to INT_MAX. The second must
    // stay put, since adding one would overflow a signed int.
    for (int earlier : {INT_MAX - 1, INT_MAX}) {
        SCOPED_TRACE(earlier);
        AdsWorld::Options o;
        o.earlierLaunches = earlier;
        AdsWorld w(o);
        EXPECT_EQ(w.ads->OpenGameCount(), earlier);
        EXPECT_EQ(w.h.engine().prefs().GetInt("OpenGameCount", -1), INT_MAX);
    }
}
