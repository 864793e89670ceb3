#include "sdk/ads/AdsCommands.h"

#include <charconv>

namespace sdk {
namespace {

const char* kFormats = "banner, mrec, interstitial, rewarded, appopen or all";

// The formats a FORMAT word names; empty when it names none.
std::vector<AdFormat> Formats(const std::string& word) {
    if (word == "all") return {std::begin(kAllAdFormats), std::end(kAllAdFormats)};
    if (auto f = ParseAdFormat(word)) return {*f};
    return {};
}

}  // namespace

std::string RunAdsCommand(LocalMediation& mediation, const std::vector<std::string>& words) {
    if (words.empty()) return "ads: expected fill, fail, finish or leave";
    const std::string& verb = words[0];
    if (verb == "fill" || verb == "fail") {
        if (words.size() != 3) return "ads " + verb + ": expected FORMAT and " + (verb == "fill" ? "on|off" : "CODE");
        std::vector<AdFormat> formats = Formats(words[1]);
        if (formats.empty()) return "ads " + verb + ": unknown format '" + words[1] + "' (" + kFormats + ")";
        if (verb == "fill") {
            if (words[2] != "on" && words[2] != "off")
                return "ads fill: expected on or off, got '" + words[2] + "'";
            for (AdFormat f : formats) mediation.SetFill(f, words[2] == "on");
            return "";
        }
        int code = 0;
        const std::string& text = words[2];
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
        if (ec != std::errc() || end != text.data() + text.size() || text.empty())
            return "ads fail: the error code must be an integer, got '" + text + "'";
        for (AdFormat f : formats) mediation.FailNextLoad(f, code);
        return "";
    }
    if (verb == "finish" || verb == "leave") {
        if (words.size() != 1) return "ads " + verb + ": takes no arguments";
        bool closed = verb == "finish" ? mediation.Finish() : mediation.Close();
        return closed ? "" : "ads " + verb + ": no full-screen ad is on screen";
    }
    return "ads: unknown command '" + verb + "' (fill, fail, finish or leave)";
}

nlohmann::json AdsDumpSection(const LocalMediation& mediation) {
    AdScreenState s = mediation.screen();
    nlohmann::json out;
    out["banner"] = s.banner.shown;
    out["mrec"] = s.mrec.shown;
    out["fullscreen"] = s.fullscreen ? nlohmann::json(AdFormatName(s.fullscreen->format)) : nlohmann::json(nullptr);
    return out;
}

}  // namespace sdk
