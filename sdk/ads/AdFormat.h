/*
 * Lists the ad formats, with name conversion and a full-screen test.
 */
#pragma once
#include <optional>
#include <string_view>

namespace sdk {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
// ParseAdFormat searches this list, so a new format left out of it could not be parsed.
inline constexpr AdFormat kAllAdFormats[] = {AdFormat::Banner, AdFormat::MRec, AdFormat::Interstitial,
                                             AdFormat::Rewarded, AdFormat::AppOpen};

// Script and dump names: "banner", "mrec", "interstitial", "rewarded", "appopen".
const char* AdFormatName(AdFormat format);
std::optional<AdFormat> ParseAdFormat(std::string_view name);
// Any format but these two counts as full-screen, including one added later.
inline bool IsFullscreen(AdFormat f) {
    return f != AdFormat::Banner && f != AdFormat::MRec;
}

}  // namespace sdk
