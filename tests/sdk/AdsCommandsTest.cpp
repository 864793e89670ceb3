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
    EXPECT_FALSE(rig.mediation.fill(AdFormat::Banner));
}

TEST(AdsCommands, FailQueuesTheNextLoadsFailure) {
    MediationRig rig;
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
    EXPECT_EQ(rig.Take(), (Words{"rewarded reward", "rewarded hidden"}));

    rig.mediation.LoadRewardedAd("rew");
    rig.Advance(0.5);
    rig.mediation.ShowRewardedAd("rew");
    rig.Advance(0.0);
    rig.Take();
    EXPECT_EQ(RunAdsCommand(rig.mediation, {"leave"}), "");
    rig.Advance(0.0);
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
        {{}, "expected fill, fail, finish or leave"},
        {{"fill", "video", "on"},
         "unknown format 'video' (banner, mrec, interstitial, rewarded, appopen or all)"},
        {{"fill", "banner", "yes"}, "fill expects on or off, not 'yes'"},
        {{"fill", "banner"}, "fill expects FORMAT and on|off"},
        {{"fail", "banner", "x1"}, "the error code must be an integer, not 'x1'"},
        {{"fail", "banner", "12abc"}, "the error code must be an integer, not '12abc'"},
        {{"finish", "now"}, "finish takes no arguments"},
        {{"skip"}, "unknown ads command 'skip' (fill, fail, finish or leave)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckAdsCommand(c.words), c.error);
        EXPECT_EQ(RunAdsCommand(rig.mediation, c.words), c.error);
    }
    for (AdFormat f : kAllAdFormats) EXPECT_TRUE(rig.mediation.fill(f)) << "a bad command changes nothing";
}

TEST(AdsCommands, DumpSectionShowsWhatIsOnScreen) {
    MediationRig rig;
    EXPECT_EQ(AdsDumpSection(rig.mediation),
              nlohmann::json::parse(R"({"banner":false,"mrec":false,"fullscreen":null})"));
    rig.mediation.CreateBanner("ban", AdViewPosition::BottomCenter);
    rig.mediation.ShowBanner("ban");
    rig.mediation.LoadAppOpenAd("aoa");
    rig.Advance(0.5);
    rig.mediation.ShowAppOpenAd("aoa");
    EXPECT_EQ(AdsDumpSection(rig.mediation),
              nlohmann::json::parse(R"({"banner":true,"mrec":false,"fullscreen":"appopen"})"));
}
