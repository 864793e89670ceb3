#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/harness/HeadlessHarness.h"
#include "game/ads/MAX_Manager.h"
#include "game/analytics/HandleAppsflyer.h"
#include "game/analytics/HandleFireBase.h"
#include "game/data/DataManager.h"
#include "sdk/core/Services.h"

// What differs between the launches of the tests.
struct AdsWorldOptions {
    std::string dataDir;  // empty: preferences in memory
    int earlierLaunches = 0;
    bool cheat = false;
    std::string mrecID = "mrec-unit";
    double loadLatency = 0.0;
    std::map<std::string, std::string> remoteValues;
    sdk::DependencyStatus dependency = sdk::DependencyStatus::Available;
};

// One launch of the advertising stack on the simulated clock: the stand-in services, and a scene
// holding the orchestrator with its adapter, both wrappers and the saved state.
struct AdsWorld {
    using Options = AdsWorldOptions;

    static std::string Key() { return std::string(86, 'Q'); }

    explicit AdsWorld(Options o = Options()) : options(std::move(o)), h(options.dataDir) {
        sdk::ServicesConfig config;
        config.remoteValues = options.remoteValues;
        config.analyticsDependency = options.dependency;
        config.mediation.initLatency = 0.1;
        config.mediation.loadLatency = options.loadLatency;
        config.mediation.rewardedSeconds = 5.0;
        services = &h.engine().AddSystem<sdk::Services>(config);
        services->SetNetworkProbe([this] { return network; });
        if (options.earlierLaunches > 0) h.engine().prefs().SetInt("OpenGameCount", options.earlierLaunches);
        h.Boot("Ads", [this](sip::Scene&) {
            auto* go = sip::GameObject::Create("Ads");
            go->AddComponent<game::DataManager>()->cheat = options.cheat;
            go->AddComponent<game::HandleFireBase>();
            go->AddComponent<game::HandleAppsflyer>();
            ads = go->AddComponent<game::MAX_Manager>();
            ads->maxSdkKey = Key();
            ads->bannerID = "banner-unit";
            ads->interID = "inter-unit";
            ads->rewardedID = "rewarded-unit";
            ads->aoaID = "aoa-unit";
            ads->mrecID = options.mrecID;
        });
        h.Step();  // first frame: the launch is counted
    }

    // The loading sequence's start of the SDK; returns once every format has loaded or failed once.
    void InitAds() {
        ads->Init();
        Seconds(2.0);
    }
    void Seconds(double s) { h.StepSeconds(s); }
    double Now() const { return sip::Time::realtimeSinceStartup(); }

    sdk::LocalMediation& mediation() { return services->localMediation(); }
    std::vector<std::string> AttributionEvents() const {
        std::vector<std::string> out;
        for (auto& r : services->localAttribution().records())
            if (!r.isRevenue) out.push_back(r.name);
        return out;
    }
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> out;
        for (auto& e : services->localAnalytics().events()) out.push_back(e.name);
        return out;
    }
    // Seconds at which the named analytics event was sent.
    std::vector<double> TimesOf(const std::string& event) const {
        std::vector<double> out;
        for (auto& e : services->localAnalytics().events())
            if (e.name == event) out.push_back(e.t);
        return out;
    }
    void ClearRecords() {
        services->localAnalytics().ClearEvents();
        services->localAttribution().ClearRecords();
        h.log().Clear();
    }
    // Lines logged since the last Clear, without the singleton bases' own messages.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (auto& l : h.log().lines())
            if (l.find("Singleton") == std::string::npos) out.push_back(l);
        return out;
    }

    Options options;
    bool network = true;
    sip::HeadlessHarness h;
    sdk::Services* services = nullptr;
    game::MAX_Manager* ads = nullptr;
};
