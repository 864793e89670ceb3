/*
 * Records analytics events in memory and as JSON lines, and answers the dependency check through
 * the main-thread queue. An event first passes the collection switch, is stamped by the supplied
 * clock, then goes to both the file and the list. User properties stay in memory and are stored
 * whatever the switch says.
 */
#include "sdk/analytics/LocalAnalytics.h"

namespace sdk {

LocalAnalytics::LocalAnalytics(MainThreadQueue& queue, std::function<double()> now,
                               DependencyStatus dependencyStatus)
    : queue_(queue), now_(std::move(now)), dependencyStatus_(dependencyStatus) {}

void LocalAnalytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
    if (!onDone) return;
    // Copied at the time of the call, so a later SetDependencyStatus does not change an answer
    // already queued.
    DependencyStatus status = dependencyStatus_;
    queue_.Post(now_(), [onDone = std::move(onDone), status] { onDone(status); });
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    userProperties_[name] = value;
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // With collection switched off the service drops events, as the real one does.
    if (!collectionEnabled_) return;
    Event e{now_(), name, parameters};
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const auto& p : parameters) {
        nlohmann::ordered_json value;
        if (const auto* text = std::get_if<std::string>(&p.value))
            value = *text;
        else
            value = std::get<double>(p.value);
        params.push_back(nlohmann::ordered_json::array({p.key, value}));
    }
    nlohmann::ordered_json record;
    record["t"] = e.t;
    record["event"] = name;
    record["params"] = std::move(params);
    file_.Append(record);
    // Moved last because the record above still reads e.t.
    events_.push_back(std::move(e));
}

}  // namespace sdk
