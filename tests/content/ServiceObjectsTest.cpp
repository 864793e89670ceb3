/*
 * Checks the shipped service settings file and the objects that take such settings. The first test
 * loads the file with no environment values and expects a well-formed key, filled ad ids and an
 * available analytics dependency. The second boots a loading scene on top of a Services system,
 * replaces that scene, and only then starts the ads and waits for the first interstitial.
 */
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/scenes/ServiceObjects.h"
#include "engine/harness/HeadlessHarness.h"
#include "game/ads/MAX_Manager.h"
#include "game/analytics/HandleAppsflyer.h"
#include "game/analytics/HandleFireBase.h"
#include "sdk/ads/LocalMediation.h"
#include "sdk/core/Services.h"

TEST(ServiceSettingsFile, ShippedSettingsLetTheLocalAdsLoad) {
    sdk::ServiceSettings settings;
    std::string error;
    // The shipped file alone, whatever the environment of the test run says.
    auto noEnvironment = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    ASSERT_TRUE(sdk::ServiceSettings::Load(content::ContentDir() + "/settings/services.json", settings, error,
                                           noEnvironment))
        << error;
    EXPECT_TRUE(sdk::LocalMediation::IsWellFormedSdkKey(settings.ads.maxSdkKey));
    for (const std::string* id : {&settings.ads.bannerID, &settings.ads.interID, &settings.ads.rewardedID,
                                  &settings.ads.aoaID, &settings.ads.mrecID})
        EXPECT_FALSE(id->empty());
    EXPECT_EQ(settings.analyticsDependency, sdk::DependencyStatus::Available);
}

TEST(ServiceObjects, AdapterTakesTheSettingsAndSurvivesSceneLoads) {
    sip::HeadlessHarness h;
    sdk::ServicesConfig config;
    config.ads.maxSdkKey = std::string(86, 'z');
    config.ads.interID = "i";
    config.ads.mrecID = "m";
    // Services goes in before Boot, because the objects the loading scene builds take their key
    // and ids from its config.
    auto& services = h.engine().AddSystem<sdk::Services>(config);
    services.SetNetworkProbe([] { return true; });
    h.Boot("Loading", content::AddServiceObjects);
    h.Step();
    game::AdsManager* ads = game::AdsManager::Instance();
    ASSERT_TRUE(ads);
    auto* adapter = dynamic_cast<game::MAX_Manager*>(ads);
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->maxSdkKey, config.ads.maxSdkKey);
    EXPECT_EQ(adapter->interID, "i");
    EXPECT_EQ(adapter->mrecID, "m");
    EXPECT_TRUE(game::HandleFireBase::Instance());
    EXPECT_TRUE(game::HandleAppsflyer::Instance());

    h.Boot("Home", [](sip::Scene&) {});  // replaces the loading scene
    // The same pointer as before, so the manager outlived its scene rather than being built again
    // by the next one.
    EXPECT_EQ(game::AdsManager::Instance(), ads);
    ads->Init();
    h.StepSeconds(1.05);  // started, wired, and the interstitial's first load half a second later
    // The two checks bracket the load: not ready 1.05 s after Init, ready by 1.15 s.
    EXPECT_FALSE(services.localMediation().IsInterstitialReady("i"));
    h.StepSeconds(0.1);
    EXPECT_TRUE(services.localMediation().IsInterstitialReady("i"));
}
