#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "sdk/analytics/RemoteConfigSdk.h"
#include "sdk/core/MainThreadQueue.h"

namespace sdk {

// The remote-configuration service in test mode. The values the service holds are given (the
// --remote-config file); a fetch takes `fetchLatency` real seconds and fails while the
// network is unreachable, at its start or when its answer would arrive.
class LocalRemoteConfig final : public RemoteConfigSdk {
  public:
    LocalRemoteConfig(MainThreadQueue& queue, std::function<double()> now,
                      std::function<bool()> networkReachable,
                      std::map<std::string, std::string> serviceValues, double fetchLatency = 0.3);

    void SetDefaultsAsync(const ConfigDefaults& defaults, std::function<void()> onDone) override;
    void FetchAsync(double cacheExpirationSeconds, std::function<void()> onDone) override;
    FetchStatus lastFetchStatus() const override { return lastFetchStatus_; }
    void ActivateAsync(std::function<void(bool)> onDone) override;
    std::string GetValueAsString(const std::string& key) const override;

    // What the service holds from now on (the console changed).
    void SetServiceValues(std::map<std::string, std::string> values) { serviceValues_ = std::move(values); }
    int fetchCount() const { return fetchCount_; }

  private:
    MainThreadQueue& queue_;
    std::function<double()> now_;
    std::function<bool()> networkReachable_;
    std::map<std::string, std::string> serviceValues_;
    double fetchLatency_;

    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool fetchedIsNew_ = false;
    std::optional<double> lastSuccessAt_;
    FetchStatus lastFetchStatus_ = FetchStatus::NoFetchYet;
    int fetchCount_ = 0;
};

}  // namespace sdk
