#pragma once
#include <functional>
#include <optional>
#include <string>

#include "sdk/analytics/DependencyStatus.h"

namespace sdk {

// The account settings of the outside services: read from a JSON file (content/settings/services.json
// by default), each value replaceable from the environment. These values are never logged.
//
//   { "ads": { "maxSdkKey": "...", "bannerID": "...", "interID": "...", "rewardedID": "...",
//              "aoaID": "...", "mrecID": "..." },
//     "analytics": { "dependencyStatus": "Available" },
//     "attribution": { "devKey": "..." } }
//
// Environment (a variable that is set wins, even when empty): SIP_SERVICES_SETTINGS (the file),
// SIP_ADS_SDK_KEY, SIP_ADS_BANNER_ID, SIP_ADS_INTER_ID, SIP_ADS_REWARDED_ID, SIP_ADS_AOA_ID,
// SIP_ADS_MREC_ID, SIP_ANALYTICS_DEPENDENCY, SIP_ATTRIBUTION_DEV_KEY.
struct ServiceSettings {
    struct Ads {
        std::string maxSdkKey;
        std::string bannerID;
        std::string interID;
        std::string rewardedID;
        std::string aoaID;
        std::string mrecID;
    };
    Ads ads;
    DependencyStatus analyticsDependency = DependencyStatus::Available;
    std::string attributionDevKey;

    using Environment = std::function<std::optional<std::string>(const char* name)>;
    static std::optional<std::string> ProcessEnvironment(const char* name);

    // Reads `defaultPath` (or the file SIP_SERVICES_SETTINGS names), then the environment. A missing
    // default file is not an error, a missing named one is; so is a file that does not parse or holds a
    // value of the wrong kind. On error `out` keeps what was read so far and `error` says why.
    static bool Load(const std::string& defaultPath, ServiceSettings& out, std::string& error,
                     const Environment& environment = ProcessEnvironment);
};

}  // namespace sdk
