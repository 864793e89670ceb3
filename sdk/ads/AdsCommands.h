#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sdk/ads/LocalMediation.h"

namespace sdk {

// The `ads` script commands, given the words after "ads":
//   fill FORMAT on|off   whether FORMAT (banner, mrec, interstitial, rewarded, appopen, all) fills
//   fail FORMAT CODE     the next load of FORMAT (or of each format, for all) fails with CODE
//   finish               the full-screen ad on screen is watched to its end and closed
//   leave                the full-screen ad on screen is closed early, without reward
// Check looks at the words only; Run checks them too and then acts. Both return an empty text on
// success, else what is wrong.
std::string CheckAdsCommand(const std::vector<std::string>& words);
std::string RunAdsCommand(LocalMediation& mediation, const std::vector<std::string>& words);

// The state dump's "ads" section: {"banner": shown, "mrec": shown, "fullscreen": null or the format}.
nlohmann::json AdsDumpSection(const LocalMediation& mediation);

// Registers the `ads` command with the script runner; it acts on the current engine's Services
// (which contribute the state dump's "ads" section themselves). Call before the script is read.
void RegisterAdsAutomation();

}  // namespace sdk
