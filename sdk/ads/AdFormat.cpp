/*
 * Turns ad formats into text names and back. Parsing compares against AdFormatName itself, so the
 * two directions cannot drift apart.
 */
#include "sdk/ads/AdFormat.h"

namespace sdk {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MRec:
            return "mrec";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appopen";
    }
    // Reached only by a value outside the enum.
    return "banner";
}

std::optional<AdFormat> ParseAdFormat(std::string_view name) {
    // The match is exact, so "Banner" gives no format.
    for (AdFormat f : kAllAdFormats)
        if (name == AdFormatName(f)) return f;
    return std::nullopt;
}

}  // namespace sdk
