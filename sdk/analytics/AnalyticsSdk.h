#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsParameter.h"
#include "sdk/analytics/DependencyStatus.h"

namespace sdk {

// The analytics service as the game uses it. Asynchronous results arrive on the main thread, from
// the frame loop, never inside the call that started them.
class AnalyticsSdk {
  public:
    // The predefined user property for the way the player signed up.
    static constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

    virtual ~AnalyticsSdk() = default;
    // Checks (and where it can, repairs) what the SDK needs on this device.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    // Parameters are sent in the order given; empty keys and values are sent as they are.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace sdk
