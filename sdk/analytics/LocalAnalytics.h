#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsSdk.h"
#include "sdk/core/JsonLinesFile.h"
#include "sdk/core/MainThreadQueue.h"

namespace sdk {

// The analytics service in test mode: every event handed to it is kept in memory and appended to
// analytics.jsonl as {"t": seconds since start, "event": name, "params": [[key, value], ...]}, a
// floating-point value as a JSON number. The dependency check reports the status it was given.
class LocalAnalytics final : public AnalyticsSdk {
  public:
    struct Event {
        double t = 0.0;
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };

    LocalAnalytics(MainThreadQueue& queue, std::function<double()> now, DependencyStatus dependencyStatus);

    // Where the records go; empty keeps them in memory only.
    bool OpenFile(const std::string& path, std::optional<int> launch = std::nullopt) {
        return file_.Open(path, launch);
    }

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name) override { LogEvent(name, {}); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    const std::vector<Event>& events() const { return events_; }
    const std::map<std::string, std::string>& userProperties() const { return userProperties_; }
    bool collectionEnabled() const { return collectionEnabled_; }
    void SetDependencyStatus(DependencyStatus status) { dependencyStatus_ = status; }
    void ClearEvents() { events_.clear(); }

  private:
    MainThreadQueue& queue_;
    std::function<double()> now_;
    DependencyStatus dependencyStatus_;
    bool collectionEnabled_ = true;
    std::map<std::string, std::string> userProperties_;
    std::vector<Event> events_;
    JsonLinesFile file_;
};

}  // namespace sdk
