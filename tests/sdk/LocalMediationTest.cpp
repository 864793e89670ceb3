/*
 * Checks local ad mediation from the caller's side: which notifications come, in which order, and
 * what is ready or on screen afterwards. Tests act on rig.mediation, move time with rig.Advance
 * and compare the text that rig.Take returns and empties, so a check covers only what was heard
 * since the last Take. Tick is a separate time source that runs the rewarded countdown without
 * moving the rig's clock. Advance(0.0) delivers what is already due, and work posted during one
 * delivery needs another, hence the pairs of Advance calls.
 */
#include <gtest/gtest.h>

#include "tests/sdk/MediationRig.h"

using namespace sdk;
using Heard = std::vector<std::string>;

TEST(LocalMediation, LoadFillsAfterItsLatencyAndNotifiesOnlyFromDelivery) {
    MediationRig rig;
    EXPECT_EQ(rig.Take(), Heard{"initialised"});
    // The load is due 0.5 s after this call, so 0.49 s must still be silent and the last 0.01 s
    // completes it.
    rig.mediation.LoadInterstitial("inter");
    rig.Advance(0.49);
    EXPECT_TRUE(rig.Take().empty());
    EXPECT_FALSE(rig.mediation.IsInterstitialReady("inter"));
    rig.Advance(0.01);
    EXPECT_EQ(rig.Take(), Heard{"interstitial loaded"});
    EXPECT_TRUE(rig.mediation.IsInterstitialReady("inter"));

    // Showing puts the ad on screen at once; its notifications wait for the next delivery.
    rig.mediation.ShowInterstitial("inter");
    EXPECT_EQ(rig.mediation.fullscreenFormat(), AdFormat::Interstitial);
    EXPECT_TRUE(rig.Take().empty());
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), (Heard{"interstitial displayed", "interstitial paid inter"}));
    EXPECT_FALSE(rig.mediation.IsInterstitialReady("inter")) << "a shown ad is used up";
    EXPECT_TRUE(rig.mediation.Finish());
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), Heard{"interstitial hidden"});
    EXPECT_FALSE(rig.mediation.fullscreenFormat());
}

TEST(LocalMediation, LoadFailuresCarryTheirCodes) {
    struct Case {
        const char* what;
        std::function<void(MediationRig&)> arrange;
        int code;
    };
    const Case cases[] = {
        {"fill off", [](MediationRig& r) { r.mediation.SetFill(AdFormat::Rewarded, false); },
         AdErrorCode::NoFill},
        {"queued failure", [](MediationRig& r) { r.mediation.FailNextLoad(AdFormat::Rewarded, 7); }, 7},
        {"network off", [](MediationRig& r) { r.network = false; }, AdErrorCode::NoNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MediationRig rig;
        rig.Take();
        // Runs on a fresh rig before the load, so one case's switches cannot leak into the next.
        c.arrange(rig);
        rig.mediation.LoadRewardedAd("rew");
        rig.Advance(0.5);
        EXPECT_EQ(rig.Take(), Heard{"rewarded load failed " + std::to_string(c.code)});
        EXPECT_FALSE(rig.mediation.IsRewardedAdReady("rew"));
    }
}

TEST(LocalMediation, QueuedFailuresApplyToAsManyLoadsThenFillAgain) {
    MediationRig rig;
    rig.Take();
    // Queued codes are used in the order given, one per load: the first load fails with 3, the
    // second with 4, and the third finds none left and fills.
    rig.mediation.FailNextLoad(AdFormat::AppOpen, 3);
    rig.mediation.FailNextLoad(AdFormat::AppOpen, 4);
    for (int i = 0; i < 3; ++i) {
        rig.mediation.LoadAppOpenAd("aoa");
        rig.Advance(0.5);
    }
    EXPECT_EQ(rig.Take(), (Heard{"appopen load failed 3", "appopen load failed 4", "appopen loaded"}));
}

TEST(LocalMediation, MalformedKeyLoadsNothing) {
    // A key needs 86 characters from an allowed set: 85 letters are one too few, and 85 plus '!'
    // has the right length but a character outside the set.
    for (std::string key : {std::string(), std::string(85, 'k'), std::string(85, 'k') + "!"}) {
        MediationRig rig(MediationRig::DefaultOptions(), key);
        EXPECT_EQ(rig.Take(), Heard{"initialised without key"});
        rig.mediation.LoadInterstitial("inter");
        rig.Advance(0.5);
        // Loads still answer through the normal failure callback, with -1, so a caller waiting for
        // a result gets one.
        EXPECT_EQ(rig.Take(), Heard{"interstitial load failed -1"});
    }
    EXPECT_TRUE(LocalMediation::IsWellFormedSdkKey(std::string(40, 'A') + std::string(40, '9') + "_-_-_-"));
}

TEST(LocalMediation, RewardOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* what;
        std::function<void(MediationRig&)> watch;
        Heard expected;
    };
    const Case cases[] = {
        {"finished", [](MediationRig& r) { r.mediation.Finish(); }, {"rewarded reward", "rewarded hidden"}},
        {"closed early",
         [](MediationRig& r) {
             // 4.9 of the 5 seconds leaves the countdown unfinished, so closing gives no reward.
             r.mediation.Tick(4.9);
             r.mediation.Close();
         },
         {"rewarded hidden"}},
        {"countdown ran out, then closed",
         [](MediationRig& r) {
             // 2.5 + 2.5 reaches 5 exactly, which already counts as the end. The reward is earned
             // then, and the later Close adds only the hidden notification.
             r.mediation.Tick(2.5);
             r.mediation.Tick(2.5);
             r.Advance(0.0);
             r.mediation.Close();
         },
         {"rewarded reward", "rewarded hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MediationRig rig;
        rig.mediation.LoadRewardedAd("rew");
        rig.Advance(0.5);
        rig.mediation.ShowRewardedAd("rew");
        rig.Advance(0.0);
        rig.Take();
        c.watch(rig);
        rig.Advance(0.0);
        EXPECT_EQ(rig.Take(), c.expected);
    }
}

TEST(LocalMediation, RewardedCountdownIsOnScreen) {
    MediationRig rig;
    rig.mediation.LoadRewardedAd("rew");
    rig.Advance(0.5);
    rig.mediation.ShowRewardedAd("rew");
    rig.mediation.Tick(1.5);
    // No delivery is needed to see the countdown: 5.0 - 1.5 leaves 3.5 seconds, with the reward
    // not earned yet.
    auto s = rig.mediation.screen();
    ASSERT_TRUE(s.fullscreen);
    EXPECT_EQ(s.fullscreen->format, AdFormat::Rewarded);
    EXPECT_DOUBLE_EQ(s.fullscreen->secondsLeft, 3.5);
    EXPECT_FALSE(s.fullscreen->rewardEarned);
}

TEST(LocalMediation, DisplayFailures) {
    MediationRig rig;
    rig.mediation.LoadInterstitial("inter");
    rig.mediation.LoadAppOpenAd("aoa");
    rig.Advance(0.5);
    rig.Take();

    rig.mediation.ShowRewardedAd("rew");  // nothing loaded
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), Heard{"rewarded display failed -24"});

    rig.mediation.ShowInterstitial("inter");
    rig.mediation.ShowAppOpenAd("aoa");  // another one is on screen
    rig.Advance(0.0);
    // The interstitial holds the screen, so the app-open ad is refused with -23, as opposed to -24
    // when nothing is loaded.
    EXPECT_EQ(rig.Take(),
              (Heard{"interstitial displayed", "interstitial paid inter", "appopen display failed -23"}));
    EXPECT_TRUE(rig.mediation.IsAppOpenAdReady("aoa")) << "a refused show keeps the ad";
    rig.mediation.Close();

    // Unlike the refusal above, a show that fails this way uses up the ad and leaves the screen
    // free.
    rig.mediation.FailNextShow(AdFormat::AppOpen, 5);
    rig.mediation.ShowAppOpenAd("aoa");
    rig.Advance(0.0);
    // The hidden notification belongs to the Close above, which had not been delivered yet, so it
    // comes first.
    EXPECT_EQ(rig.Take(), (Heard{"interstitial hidden", "appopen display failed 5"}));
    EXPECT_FALSE(rig.mediation.IsAppOpenAdReady("aoa"));
    EXPECT_FALSE(rig.mediation.fullscreenFormat());
}

TEST(LocalMediation, BannerPaysOneImpressionPerDisplayedAd) {
    MediationRig rig;
    rig.Take();
    // Shown before its view exists: lost, as with the real SDK; shown once the view exists, it
    // appears as soon as the ad has loaded.
    rig.mediation.ShowBanner("ban");
    // The earlier show is not remembered, so this view stays hidden and its ad loads without a
    // paid impression.
    rig.mediation.CreateBanner("ban", AdViewPosition::BottomCenter);
    rig.Advance(0.5);
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), Heard{"banner loaded"});
    EXPECT_FALSE(rig.mediation.screen().banner.shown);
    rig.mediation.CreateBanner("ban", AdViewPosition::BottomCenter);
    rig.mediation.ShowBanner("ban");
    EXPECT_FALSE(rig.mediation.screen().banner.shown);
    rig.Advance(0.5);
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), (Heard{"banner loaded", "banner paid ban"}));
    EXPECT_TRUE(rig.mediation.screen().banner.shown);

    rig.mediation.HideBanner("ban");
    EXPECT_FALSE(rig.mediation.screen().banner.shown);
    rig.mediation.ShowBanner("ban");
    rig.Advance(0.0);
    EXPECT_TRUE(rig.Take().empty()) << "the same ad shown again is not a new impression";

    // A new view loads a new ad: one more impression.
    rig.mediation.CreateBanner("ban", AdViewPosition::BottomCenter);
    rig.Advance(0.5);
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), (Heard{"banner loaded", "banner paid ban"}));

    // A hidden MREC loads but pays nothing until shown.
    rig.mediation.CreateMRec("mrec", AdViewPosition::BottomCenter);
    rig.Advance(0.5);
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), Heard{"mrec loaded"});
    rig.mediation.ShowMRec("mrec");
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), Heard{"mrec paid mrec"});
    rig.mediation.ClickInline(AdFormat::MRec);
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), Heard{"mrec clicked"});
}

// A view on screen loads its next ad every refresh interval, each one paid once; hidden time does
// not count, and a refresh that fails keeps the ad on screen.
TEST(LocalMediation, ViewsOnScreenRefreshOnTheirInterval) {
    auto options = MediationRig::DefaultOptions();
    options.viewRefreshSeconds = 10.0;
    MediationRig rig(options);
    rig.mediation.CreateBanner("ban", AdViewPosition::BottomCenter);
    rig.mediation.ShowBanner("ban");
    rig.Advance(0.5);
    rig.Advance(0.0);
    rig.Take();
    auto onScreen = [&](double seconds) {
        // Rounds to whole 0.1 s steps; adding 0.5 keeps a product that lands just under a whole
        // number from losing a step. For 9.8 this gives 98 steps.
        for (int i = 0; i < int(seconds * 10 + 0.5); ++i) {
            // Both time sources move together in small steps, so a load that starts midway gets
            // its latency counted from the right moment.
            rig.mediation.Tick(0.1);
            rig.Advance(0.1);
        }
    };
    // 9.8 s is just short of the 10 s interval, and 0.3 s more passes it; the new ad then needs
    // 0.5 s to load, which the following 0.6 s covers.
    onScreen(9.8);
    EXPECT_TRUE(rig.Take().empty());
    onScreen(0.3);
    onScreen(0.6);  // the refresh's load latency
    EXPECT_EQ(rig.Take(), (Heard{"banner loaded", "banner paid ban"}));

    rig.mediation.HideBanner("ban");
    onScreen(20.0);
    EXPECT_TRUE(rig.Take().empty()) << "a hidden view does not refresh";
    rig.mediation.ShowBanner("ban");
    rig.network = false;
    onScreen(10.6);
    EXPECT_EQ(rig.Take(), Heard{"banner load failed -1009"});
    EXPECT_TRUE(rig.mediation.screen().banner.shown) << "the old ad stays while offline";
}

TEST(LocalMediation, RecreatingAViewDropsTheLoadInFlight) {
    MediationRig rig;
    rig.Take();
    rig.mediation.CreateBanner("ban", AdViewPosition::BottomCenter);
    rig.Advance(0.3);
    rig.mediation.CreateBanner("ban", AdViewPosition::BottomCenter);
    // Now 0.6 s after the first creation, whose load would have answered at 0.5 s; the silence
    // shows it was dropped. The second load, started at 0.3 s, answers at 0.8 s.
    rig.Advance(0.3);
    EXPECT_TRUE(rig.Take().empty());
    rig.Advance(0.2);
    EXPECT_EQ(rig.Take(), Heard{"banner loaded"});
    EXPECT_EQ(rig.mediation.viewsCreated(AdFormat::Banner), 2);
}

TEST(LocalMediation, LoadOfAnMRecWithoutViewDoesNothing) {
    MediationRig rig;
    rig.Take();
    rig.mediation.LoadMRec("mrec");
    // Twice the load latency, so a load that had started would have been heard.
    rig.Advance(1.0);
    EXPECT_TRUE(rig.Take().empty());
    EXPECT_EQ(rig.mediation.loadsStarted(AdFormat::MRec), 0);
}
