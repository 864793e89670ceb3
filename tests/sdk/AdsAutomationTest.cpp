/*
 * Runs the ad commands as real scripts inside a headless game and checks their effect on the local
 * mediation, their error texts and the ads section of the state dump. ScriptedRun registers the
 * commands and boots an empty scene; its Run then parses a text and steps frames until the script
 * is done, so one test can run several scripts against the same ads.
 */
#include <gtest/gtest.h>

#include "engine/automation/ScriptRunner.h"
#include "engine/automation/StateDump.h"
#include "engine/harness/HeadlessHarness.h"
#include "sdk/ads/AdsCommands.h"
#include "sdk/core/Services.h"

using namespace sdk;

namespace {

struct ScriptedRun {
    sip::HeadlessHarness h;
    Services* services;
    ScriptedRun() {
        RegisterAdsAutomation();
        ServicesConfig config;
        config.mediation.loadLatency = 0.0;
        services = &h.engine().AddSystem<Services>(config);
        services->SetNetworkProbe([] { return true; });
        h.Boot("Empty", [](sip::Scene&) {});
    }
    // Runs the script to its end; returns the runner's error (empty on success).
    std::string Run(const std::string& text) {
        std::string error;
        // A parse error returns here, before any frame is stepped.
        auto script = sip::Script::Parse(text, "ads.txt", error);
        if (!script) return error;
        auto& runner = h.engine().AddSystem<sip::ScriptRunner>(std::move(*script), false);
        // The limit of 100 frames keeps a script that does not end from hanging the test.
        for (int i = 0; i < 100 && !runner.finished(); ++i) h.Step();
        return runner.error();
    }
};

}  // namespace

TEST(AdsAutomation, ScriptCommandsReachTheStandIn) {
    ScriptedRun run;
    LocalMediation& m = run.services->localMediation();
    m.SetSdkKey(std::string(86, 'k'));
    m.InitializeSdk();
    run.h.StepSeconds(0.2);
    m.LoadRewardedAd("rew");
    // The load latency is 0, so one frame after the request the ad can be shown.
    run.h.Step();
    m.ShowRewardedAd("rew");
    int rewards = 0;
    m.callbacks(AdFormat::Rewarded)
        .onReceivedReward.AddListener([&](const std::string&, const AdReward&, const AdInfo&) { ++rewards; });
    EXPECT_EQ(run.Run("ads fill banner off\nads fail interstitial 3\nads finish\n"), "");
    EXPECT_FALSE(m.fill(AdFormat::Banner));
    run.h.Step();  // the reward is delivered on the next frame
    EXPECT_EQ(rewards, 1);
    // "ads finish" has already closed the rewarded ad. The runner puts the script's name and line
    // number in front of the command's own message.
    EXPECT_EQ(run.Run("ads leave\n"), "ads.txt:1: ads: no full-screen ad is on screen");
}

TEST(AdsAutomation, MistypedCommandStopsTheScriptBeforeItRuns) {
    ScriptedRun run;
    std::string error = run.Run("wait 0\nads fill video on\n");
    // The wrong command is on the second line, after a valid "wait 0", so the number shows which
    // line is blamed.
    EXPECT_NE(error.find("ads.txt:2"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown format 'video'"), std::string::npos) << error;
}

TEST(AdsAutomation, DumpHasTheAdsSection) {
    ScriptedRun run;
    LocalMediation& m = run.services->localMediation();
    m.SetSdkKey(std::string(86, 'k'));
    m.InitializeSdk();
    run.h.StepSeconds(0.2);
    m.CreateMRec("mrec", AdViewPosition::BottomCenter);
    m.ShowMRec("mrec");
    run.h.Step();
    EXPECT_EQ(sip::StateDump::Build()["ads"],
              nlohmann::json::parse(R"({"banner": false, "mrec": true, "fullscreen": null})"));
}
