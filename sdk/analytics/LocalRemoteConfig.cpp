/*
 * Simulates a service whose values become readable in two steps. A successful fetch copies
 * serviceValues_ into fetched_, and ActivateAsync copies fetched_ into active_; reads look in
 * active_ first, then in defaults_. Completions go through the queue, but defaults and activation
 * take effect inside the call itself.
 */
#include "sdk/analytics/LocalRemoteConfig.h"

#include <nlohmann/json.hpp>

namespace sdk {
namespace {

std::string DefaultText(const ConfigDefault& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    // JSON output gives the shortest text that reads back as the same number: 0.5 becomes "0.5",
    // where std::to_string would give "0.500000".
    if (const auto* d = std::get_if<double>(&value)) return nlohmann::json(*d).dump();
    return std::get<std::string>(value);
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(MainThreadQueue& queue, std::function<double()> now,
                                     std::function<bool()> networkReachable,
                                     std::map<std::string, std::string> serviceValues, double fetchLatency)
    : queue_(queue),
      now_(std::move(now)),
      networkReachable_(std::move(networkReachable)),
      serviceValues_(std::move(serviceValues)),
      fetchLatency_(fetchLatency) {}

void LocalRemoteConfig::SetDefaultsAsync(const ConfigDefaults& defaults, std::function<void()> onDone) {
    for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
    if (onDone) queue_.Post(now_(), std::move(onDone));
}

void LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void()> onDone) {
    double now = now_();
    // With an expiration of 60 and a success at 100, a call at 159 reuses the result and one at
    // 160 asks again. Reuse leaves fetched_ and fetchCount_ untouched.
    if (cacheExpirationSeconds > 0.0 && lastSuccessAt_ && now - *lastSuccessAt_ < cacheExpirationSeconds) {
        lastFetchStatus_ = FetchStatus::Success;
        if (onDone) queue_.Post(now, std::move(onDone));
        return;
    }
    ++fetchCount_;
    lastFetchStatus_ = FetchStatus::Pending;
    bool reachedService = networkReachable_();
    queue_.Post(now + fetchLatency_, [this, reachedService, onDone = std::move(onDone)] {
        // A failure keeps the earlier fetched_ and lastSuccessAt_, so older values can still be
        // activated.
        if (reachedService && networkReachable_()) {
            // Copied on arrival, so values set during the latency are included.
            fetched_ = serviceValues_;
            fetchedIsNew_ = true;
            lastSuccessAt_ = now_();
            lastFetchStatus_ = FetchStatus::Success;
        } else {
            lastFetchStatus_ = FetchStatus::Failure;
        }
        if (onDone) onDone();
    });
}

void LocalRemoteConfig::ActivateAsync(std::function<void(bool)> onDone) {
    // Must be compared before active_ is overwritten; fetching identical values reports no change.
    bool changed = fetchedIsNew_ && fetched_ != active_;
    if (fetchedIsNew_) active_ = fetched_;
    fetchedIsNew_ = false;
    if (onDone) queue_.Post(now_(), [onDone = std::move(onDone), changed] { onDone(changed); });
}

std::string LocalRemoteConfig::GetValueAsString(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return "";
}

}  // namespace sdk
