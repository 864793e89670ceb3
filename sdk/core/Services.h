#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "sdk/ads/AdPresenter.h"
#include "sdk/ads/LocalMediation.h"
#include "sdk/analytics/LocalAnalytics.h"
#include "sdk/analytics/LocalRemoteConfig.h"
#include "sdk/attribution/LocalAttribution.h"
#include "sdk/core/MainThreadQueue.h"
#include "sdk/core/ServiceSettings.h"

namespace sip {
struct LaunchOptions;
}

namespace sdk {

struct ServicesConfig {
    // Folder for analytics.jsonl and attribution.jsonl; empty keeps the records in memory only.
    std::string dataDir;
    // This launch's number (earlier launches on the device), stamped on every record of both files.
    std::optional<int> launch;
    // What the remote-configuration service holds (--remote-config); empty: no values.
    std::map<std::string, std::string> remoteValues;
    DependencyStatus analyticsDependency = DependencyStatus::Available;
    std::string attributionDevKey;
    double remoteFetchLatency = 0.3;
    LocalMediation::Options mediation;
    // The mediation account key and ad unit identifiers, for the adapter to take (never logged).
    ServiceSettings::Ads ads;

    // A run's configuration: the data folder and remote values of the command line, and the settings.
    static ServicesConfig From(const sip::LaunchOptions& launch, const ServiceSettings& settings);
};

// The local stand-ins of the three outside services, plugged into the frame loop: their
// notifications and continuations are delivered on the main thread after the game's Update, and the
// test ads are presented after its LateUpdate. Game code reaches them through Find().
class Services final : public sip::EngineSystem {
  public:
    explicit Services(ServicesConfig config = {});
    ~Services() override;

    // The current engine's services, or nothing when none were added.
    static Services* Find();

    AnalyticsSdk& analytics() { return analytics_; }
    RemoteConfigSdk& remoteConfig() { return remoteConfig_; }
    AttributionSdk& attribution() { return attribution_; }
    MediationSdk& mediation() { return mediation_; }
    LocalAnalytics& localAnalytics() { return analytics_; }
    LocalRemoteConfig& localRemoteConfig() { return remoteConfig_; }
    LocalAttribution& localAttribution() { return attribution_; }
    LocalMediation& localMediation() { return mediation_; }
    MainThreadQueue& mainThread() { return queue_; }

    // Whether the device reports a reachable network: the platform's answer, unless a probe replaces it.
    void SetNetworkProbe(std::function<bool()> probe) { networkProbe_ = std::move(probe); }
    bool networkReachable() const;

    const ServiceSettings::Ads& adSettings() const { return ads_; }

    // Whether a touch at `screenPoint` (pixels, origin bottom left) lands on a test ad on screen; a
    // full-screen ad takes every point. Such a finger is taken from the game (the input overlay
    // layer) for as long as it stays down; the ads are those of the last frame drawn.
    bool AdCovers(glm::vec2 screenPoint) const;

    // Draws the test ads; none draws nothing (the state is kept all the same).
    void SetAdPresenter(std::unique_ptr<AdPresenter> presenter) { presenter_ = std::move(presenter); }

    void BeginFrame() override;
    void Update() override;
    void LateUpdate() override;

  private:
    static double Now();
    void ConnectInput();

    std::function<bool()> networkProbe_;
    ServiceSettings::Ads ads_;
    MainThreadQueue queue_;
    LocalAnalytics analytics_;
    LocalRemoteConfig remoteConfig_;
    LocalAttribution attribution_;
    LocalMediation mediation_;
    std::unique_ptr<AdPresenter> presenter_;
    // What the last frame put on screen; fingers land on that.
    AdScreenState onScreen_;
    void* input_ = nullptr;  // the InputSystem that offers fingers to inputTaker_
    std::shared_ptr<void> inputTaker_;
};

}  // namespace sdk
