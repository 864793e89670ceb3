#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/ads/LocalMediation.h"

namespace sdk {

// The `ads` script commands, given the words after "ads":
//   fill FORMAT on|off   whether FORMAT (banner, mrec, interstitial, rewarded, appopen, all) fills
//   fail FORMAT CODE     the next load of FORMAT (or of each format, for all) fails with CODE
//   finish               the full-screen ad on screen is watched to its end and closed
//   leave                the full-screen ad on screen is closed early, without reward
// Returns an empty text on success, else the message that names the problem.
std::string RunAdsCommand(LocalMediation& mediation, const std::vector<std::string>& words);

// The state dump's "ads" section: {"banner": shown, "mrec": shown, "fullscreen": null or the format}.
nlohmann::json AdsDumpSection(const LocalMediation& mediation);

}  // namespace sdk
