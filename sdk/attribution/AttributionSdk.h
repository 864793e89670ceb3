#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// A string dictionary that keeps the order its entries were added in.
using StringDictionary = std::vector<std::pair<std::string, std::string>>;

// Which mediation platform served the advertisement behind a revenue report.
enum class MediationNetwork { ApplovinMax, Custom };
const char* MediationNetworkName(MediationNetwork network);

// The install-attribution service as the game uses it.
class AttributionSdk {
  public:
    virtual ~AttributionSdk() = default;
    // Starts the service with the game's account key; events sent before are kept all the same.
    virtual void Start(const std::string& devKey) = 0;
    virtual void StartAdRevenue() = 0;
    virtual void SendEvent(const std::string& name, const StringDictionary& values) = 0;
    virtual void LogAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediation,
                              double revenue, const std::string& currency,
                              const StringDictionary& values) = 0;
};

}  // namespace sdk
