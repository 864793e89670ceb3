/*
 * Checks the word commands that steer the local ad mediation. RunAdsCommand acts on the mediation
 * and returns an empty string, or the error text when it refuses. The effects are read through the
 * rig: Advance moves its time on and Take hands over the events heard since the last Take. A Take
 * whose result is ignored therefore clears earlier events, so that the next one shows only what
 * the command caused.
 */
#include <gtest/gtest.h>

#include "sdk/ads/AdsCommands.h"
#include "tests/sdk/MediationRig.h"

using namespace sdk;
using Words = std::vector<std::string>;

TEST(AdsCommands, FillSwitchesOneOrEveryFormat) {
    MediationRig rig;
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"fill", "all", "off"}), "");
    for (AdFormat f : kAllAdFormats) EXPECT_FALSE(rig.mediation.fill(f));
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"fill", "mrec", "on"}), "");
    EXPECT_TRUE(rig.mediation.fill(AdFormat::MRec));
    // Only the rectangle was switched back on, so the banner still being off shows that the switch
    // is kept per format.
    EXPECT_FALSE(rig.mediation.fill(AdFormat::Banner));
}

TEST(AdsCommands, FailQueuesTheNextLoadsFailure) {
    MediationRig rig;
    // Drops what the rig's setup may have reported before the load is tried.
    rig.Take();
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"fail", "interstitial", "-5001"}), "");
    rig.mediation.LoadInterstitial("inter");
    rig.Advance(0.5);
    EXPECT_EQ(rig.Take(), Words{"interstitial load failed -5001"});
}

TEST(AdsCommands, FinishAndLeaveActOnTheFullscreenAd) {
    MediationRig rig;
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"finish"}), "no full-screen ad is on screen");
    rig.mediation.LoadRewardedAd("rew");
    rig.Advance(0.5);
    rig.mediation.ShowRewardedAd("rew");
    rig.Advance(0.0);
    rig.Take();
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"finish"}), "");
    rig.Advance(0.0);
    // The extra parentheses are needed because the preprocessor would split the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(rig.Take(), (Words{"rewarded reward", "rewarded hidden"}));

    rig.mediation.LoadRewardedAd("rew");
    rig.Advance(0.5);
    rig.mediation.ShowRewardedAd("rew");
    rig.Advance(0.0);
    rig.Take();
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"leave"}), "");
    rig.Advance(0.0);
    // Leaving closes the ad without the reward that "finish" gave above.
    EXPECT_EQ(rig.Take(), Words{"rewarded hidden"});
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"leave"}), "no full-screen ad is on screen");
}

TEST(AdsCommands, BadCommandsNameTheProblem) {
    MediationRig rig;
    struct Case {
        Words words;
        std::string error;
    };
    const Case cases[] = {
        {{}, "expected fill, fail, failshow, finish, leave or click"},
        {{"fill", "video", "on"},
         "unknown format 'video' (banner, mrec, interstitial, rewarded, appopen or all)"},
        {{"fill", "banner", "yes"}, "fill expects on or off, not 'yes'"},
        {{"fill", "banner"}, "fill expects FORMAT and on|off"},
        {{"fail", "banner", "x1"}, "the error code must be an integer, not 'x1'"},
        {{"fail", "banner", "12abc"}, "the error code must be an integer, not '12abc'"},
        {{"finish", "now"}, "finish takes no arguments"},
        {{"failshow", "rewarded"}, "failshow expects FORMAT and CODE"},
        {{"failshow", "video", "3"},
         "unknown format 'video' (banner, mrec, interstitial, rewarded, appopen or all)"},
        {{"failshow", "rewarded", "x"}, "the error code must be an integer, not 'x'"},
        {{"click", "banner"}, "click takes no arguments"},
        {{"skip"}, "unknown ads command 'skip' (fill, fail, failshow, finish, leave or click)"},
    };
    // CheckAdsCommand sees only the words, not the mediation, so a command can be judged before it
    // is run. Both functions must give the same text for the same mistake.
    for (const Case& c : cases) {
        EXPECT_EQ(CheckAdsCommand(c.words), c.error);
        EXPECT_EQ(RunAdsCommand(rig.mediation, c.words), c.error);
    }
    // Several of the refused commands start out valid, such as "fill banner yes", so this shows
    // that nothing is switched before all words are accepted.
    for (AdFormat f : kAllAdFormats) EXPECT_TRUE(rig.mediation.fill(f)) << "a bad command changes nothing";
}

TEST(AdsCommands, FailshowQueuesTheNextShowsFailure) {
    MediationRig rig;
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"failshow", "interstitial", "-23"}), "");
    rig.mediation.LoadInterstitial("inter");
    rig.Advance(0.5);
    // The load itself is left to succeed and its events are dropped; the queued code must wait for
    // the show.
    rig.Take();
    rig.mediation.ShowInterstitial("inter");
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), Words{"interstitial display failed -23"});
    // A failed show must not leave the mediation believing that an ad covers the screen.
    EXPECT_FALSE(rig.mediation.fullscreenFormat());
}

// A click goes to the full-screen ad first, else to the banner, else to the medium rectangle.
TEST(AdsCommands, ClickReachesTheAdOnScreen) {
    MediationRig rig;
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"click"}), "no ad is on screen");
    rig.mediation.CreateMRec("mrec", AdViewPosition::BottomCenter);
    rig.mediation.ShowMRec("mrec");
    // The banner is created but not shown yet, so the first click falls to the rectangle; once
    // shown, the banner takes the next one.
    rig.mediation.CreateBanner("ban", AdViewPosition::BottomCenter);
    rig.mediation.LoadAppOpenAd("aoa");
    rig.Advance(0.5);
    rig.Advance(0.0);
    rig.Take();
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"click"}), "");
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), Words{"mrec clicked"});
    rig.mediation.ShowBanner("ban");
    rig.Advance(0.0);
    rig.Take();
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"click"}), "");
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), Words{"banner clicked"});
    rig.mediation.ShowAppOpenAd("aoa");
    rig.Advance(0.0);
    rig.Take();
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"click"}), "");
    rig.Advance(0.0);
    EXPECT_EQ(rig.Take(), Words{"appopen clicked"});
}

TEST(AdsCommands, WhatAPersonDoesToAnAdNeedsAStartedSdk) {
    sdk::MainThreadQueue queue;
    // Built by hand and never initialised, with a clock fixed at 0 and the network reported as up,
    // so that the only thing in the way of the commands is the SDK that was not started.
    sdk::LocalMediation mediation(
        queue, [] { return 0.0; }, [] { return true; }, MediationRig::DefaultOptions());
    for (const char* verb : {"click", "finish", "leave"})
        EXPECT_EQ(RunAdsCommand(mediation, {verb}), "the ad SDK has not been started") << verb;
    // The stand-in's switches may be set before: they act on later loads and shows.
    EXPECT_EQ(RunAdsCommand(mediation, {"fill", "all", "off"}), "");
    EXPECT_EQ(RunAdsCommand(mediation, {"failshow", "appopen", "7"}), "");
}

TEST(AdsCommands, DumpSectionShowsWhatIsOnScreen) {
    MediationRig rig;
    EXPECT_EQ(AdsDumpSection(rig.mediation),
              nlohmann::json::parse(R"({"banner":false,"mrec":false,"fullscreen":null})"));
    rig.mediation.CreateBanner("ban", AdViewPosition::BottomCenter);
    rig.mediation.ShowBanner("ban");
    rig.mediation.LoadAppOpenAd("aoa");
    rig.Advance(0.5);
    // No Advance follows: the section must name the ad as soon as it is shown. The banner beneath
    // it still counts as on screen.
    rig.mediation.ShowAppOpenAd("aoa");
    EXPECT_EQ(AdsDumpSection(rig.mediation),
              nlohmann::json::parse(R"({"banner":true,"mrec":false,"fullscreen":"appopen"})"));
}
