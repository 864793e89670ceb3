/*
 * Lets scripts steer the local ad mediation: set fills, plan failures, and finish, leave or click
 * an ad. CheckAdsCommand judges the words alone, and RunAdsCommand repeats that check before it
 * touches the mediation. Errors travel as text, empty on success, and become a CommandResult only
 * in the registered run callback.
 */
#include "sdk/ads/AdsCommands.h"

#include "engine/automation/ScriptCommands.h"
#include "sdk/core/Services.h"

namespace sdk {
namespace {

const char* kFormats = "banner, mrec, interstitial, rewarded, appopen or all";

// The formats a FORMAT word names; empty when it names none.
std::vector<AdFormat> Formats(const std::string& word) {
    // "all" is handled here because ParseAdFormat knows only single formats.
    if (word == "all") return {std::begin(kAllAdFormats), std::end(kAllAdFormats)};
    if (auto f = ParseAdFormat(word)) return {*f};
    return {};
}

}  // namespace

std::string CheckAdsCommand(const std::vector<std::string>& words) {
    if (words.empty()) return "expected fill, fail, failshow, finish, leave or click";
    const std::string& verb = words[0];
    if (verb == "fill" || verb == "fail" || verb == "failshow") {
        // The count is tested first, since the lines below read words[1] and words[2].
        if (words.size() != 3) return verb + " expects FORMAT and " + (verb == "fill" ? "on|off" : "CODE");
        if (Formats(words[1]).empty()) return "unknown format '" + words[1] + "' (" + kFormats + ")";
        int code = 0;
        if (verb == "fill" && words[2] != "on" && words[2] != "off")
            return "fill expects on or off, not '" + words[2] + "'";
        // Only whether the word parses matters here; the code is thrown away and read again when
        // the command runs.
        if (verb != "fill" && !sip::script_args::ToInt(words[2], code))
            return "the error code must be an integer, not '" + words[2] + "'";
        return "";
    }
    if (verb == "finish" || verb == "leave" || verb == "click")
        return words.size() == 1 ? "" : verb + " takes no arguments";
    return "unknown ads command '" + verb + "' (fill, fail, failshow, finish, leave or click)";
}

std::string RunAdsCommand(LocalMediation& mediation, const std::vector<std::string>& words) {
    // Past this line the verb is known and its words are present and valid, so the code below
    // indexes them without further tests.
    if (std::string problem = CheckAdsCommand(words); !problem.empty()) return problem;
    const std::string& verb = words[0];
    // Fills and failures are handled before the IsInitialized test, so a script can set them up
    // ahead of the SDK's start.
    if (verb == "fill") {
        for (AdFormat f : Formats(words[1])) mediation.SetFill(f, words[2] == "on");
        return "";
    }
    if (verb == "fail" || verb == "failshow") {
        int code = 0;
        // The result can be ignored, because the check has already parsed this same word.
        sip::script_args::ToInt(words[2], code);
        for (AdFormat f : Formats(words[1])) {
            if (verb == "fail")
                mediation.FailNextLoad(f, code);
            else
                mediation.FailNextShow(f, code);
        }
        return "";
    }
    // What a person does to an ad on screen: there is none before the SDK has started.
    if (!mediation.IsInitialized()) return "the ad SDK has not been started";
    if (verb == "click") {
        // The chain stops at the first ad that takes the click: full-screen, then banner, then
        // MREC. One command therefore never clicks two ads.
        if (mediation.ClickFullscreen() || mediation.ClickInline(AdFormat::Banner) ||
            mediation.ClickInline(AdFormat::MRec))
            return "";
        return "no ad is on screen";
    }
    // Only finish and leave get this far.
    bool closed = verb == "finish" ? mediation.Finish() : mediation.Close();
    return closed ? "" : "no full-screen ad is on screen";
}

nlohmann::json AdsDumpSection(const LocalMediation& mediation) {
    AdScreenState s = mediation.screen();
    nlohmann::json out;
    out["banner"] = s.banner.shown;
    out["mrec"] = s.mrec.shown;
    // Both branches are wrapped in json because the conditional operator needs one common type.
    out["fullscreen"] =
        s.fullscreen ? nlohmann::json(AdFormatName(s.fullscreen->format)) : nlohmann::json(nullptr);
    return out;
}

void RegisterAdsAutomation() {
    sip::CommandSpec spec;
    spec.name = "ads";
    spec.usage =
        "ads fill FORMAT on|off | ads fail FORMAT CODE | ads failshow FORMAT CODE | ads finish | ads leave | "
        "ads click";
    spec.check = [](const sip::ScriptArgs& words) { return CheckAdsCommand(words); };
    spec.run = [](sip::ScriptContext&, const sip::ScriptArgs& words) {
        // Services is looked up on each run, not at registration, so the command can be registered
        // before they exist and fails with a message if there are none.
        Services* services = Services::Find();
        if (!services) return sip::CommandResult::Fail("the game runs without the ad services");
        std::string error = RunAdsCommand(services->localMediation(), words);
        return error.empty() ? sip::CommandResult::Done() : sip::CommandResult::Fail(error);
    };
    sip::ScriptCommands::Register(std::move(spec));
}

}  // namespace sdk
