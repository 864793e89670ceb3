#pragma once
#include <string>

namespace sdk {

// What the mediation SDK reports about one advertisement.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;  // the advertising network that served it
    std::string placement;    // as set on the ad; empty when none was given
    double revenue = 0.0;     // USD for this impression
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
};

enum class AdViewPosition { TopCenter, Centered, BottomCenter };

// Error codes the mediation SDK reports.
struct AdErrorCode {
    static constexpr int Unspecified = -1;
    static constexpr int NoFill = 204;
    static constexpr int NoNetwork = -1009;
    static constexpr int FullscreenAdAlreadyShowing = -23;
    static constexpr int FullscreenAdNotReady = -24;
};

}  // namespace sdk
