/*
 * Turns the program's arguments into checked launch options, or into text to print and an exit
 * status. CLI11 splits the flags and checks the fixed choices, while sizes, insets and whole
 * numbers arrive as plain text and go through the strict parsers below. After that come the rules
 * between options, and the named files are read last. The first problem found ends the work
 * through Fail, so one error is reported per launch, and the half-filled options are dropped with
 * it.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/ErrorLine.h"
#include "engine/automation/Script.h"
#include "engine/core/TextFile.h"

namespace app {
namespace {

// `run` keeps its default of false, so Main prints the message and returns status 2 without
// starting a game.
ParsedCommandLine Fail(const std::string& message) {
    ParsedCommandLine r;
    r.exitCode = 2;
    // Arguments are quoted in messages as typed, line feeds included. PrintErrorLine applies
    // OneLine again, which changes nothing, because the escapes are themselves printable
    // characters.
    r.err = OneLine("sipstudio: " + message);
    return r;
}

// The remote values are a handful of short texts; anything near this size is not such a file.
constexpr size_t kMaxRemoteConfigBytes = 1u << 20;

// A whole number of 0 or more that fits `T`: digits only, no sign, no blanks.
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits. Leading zeros count towards
    // the limit too.
    if (text.empty() || text.size() > 20) return false;
    // from_chars alone would take "-5" for a signed `T` and would stop quietly at the "x" of
    // "12x".
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Overflow shows up here: "99999999999" passes the digit check, but for an int `ec` reports
    // out of range.
    return ec == std::errc() && end == text.data() + text.size();
}

// "W x H" with both at least 1.
bool ParseSize(const std::string& text, int& w, int& h) {
    static const std::regex re("^([0-9]{1,5})x([0-9]{1,5})$");
    std::smatch m;
    // Five digits at most, so std::stoi cannot overflow below.
    if (!std::regex_match(text, m, re)) return false;
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    // "0x100" and "20000x100" fit the pattern and are refused here, with `w` and `h` already
    // overwritten; a caller must not use them after false.
    return w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}

// Zeros are allowed, and `v` is written only when the whole text matches. Whether the insets fit
// the screen is for the caller to check.
bool ParseInsets(const std::string& text, int v[4]) {
    static const std::regex re("^([0-9]{1,5}),([0-9]{1,5}),([0-9]{1,5}),([0-9]{1,5})$");
    std::smatch m;
    if (!std::regex_match(text, m, re)) return false;
    for (int i = 0; i < 4; ++i) v[i] = std::stoi(m[i + 1]);
    return true;
}

}  // namespace

bool ParseRemoteConfig(const std::string& text, const std::string& fileName,
                       std::map<std::string, std::string>& values, std::string& error) {
    // With exceptions turned off, broken JSON gives a discarded value. That is not an object
    // either, so it ends in the same error as a list or a bare number.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        error = fileName + " is not a JSON object of keys and values";
        return false;
    }
    // Collected aside, so `values` stays as it was when a later key is refused.
    std::map<std::string, std::string> read;
    for (auto& [key, value] : doc.items()) {
        if (value.is_string())
            read[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            read[key] = value.dump();
        else {
            // Null, lists and nested objects end up here; true was taken above as "true" and 3 as
            // "3".
            error = fileName + ": the value of '" + key + "' is not text";
            return false;
        }
    }
    values = std::move(read);
    return true;
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    CLI::App cli{"Sip Studio: make bubble tea and fruit juice, pour, tilt and drink.", "sipstudio"};
    cli.set_version_flag("--version", std::string("sipstudio ") + SIP_VERSION);
    sip::LaunchOptions o;
    // Kept as text so that the checks below decide what is valid and word the error. The option
    // pointers tell a flag that was given from one left out.
    std::string screen, insets, remoteConfig, seed, recipe;

    cli.add_flag("--headless", o.headless,
                 "No window, no sound device, no display needed; a simulated clock of 1/120 s per frame");
    auto* scriptOpt = cli.add_option("--script", o.scriptPath,
                                     "Run the commands in FILE from the first frame on, then quit")
                          ->type_name("FILE");
    auto* dataDirOpt =
        cli.add_option("--data-dir", o.dataDir,
                       "Folder for the saved state, the logs and the captures (created when missing)")
            ->type_name("DIR");
    auto* seedOpt =
        cli.add_option("--seed", seed, "Seed every random source, so a run repeats")->type_name("N");
    cli.add_flag("--cheat", o.cheat, "Turn on the developer switch: everything unlocked");
    auto* remoteOpt = cli.add_option("--remote-config", remoteConfig,
                                     "Values of the remote configuration (a JSON object, key to text)")
                          ->type_name("FILE");
    auto* screenOpt =
        cli.add_option("--screen", screen, "Screen size in pixels (default 1080x1920)")->type_name("WxH");
    cli.add_option("--start", o.startMode,
                   "Skip boot and menu and enter a mode: boba (with --recipe) or juice")
        ->type_name("MODE")
        ->check(CLI::IsMember({"boba", "juice"}));
    auto* recipeOpt =
        cli.add_option("--recipe", recipe, "The recipe to start with --start boba")->type_name("N");
    auto* insetsOpt =
        cli.add_option("--insets", insets, "Simulated safe-area insets in pixels: left,top,right,bottom")
            ->type_name("L,T,R,B");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen instead of a window");
    cli.add_option("--lang", o.language, "The language of every text: en or ja (instead of the saved choice)")
        ->type_name("LANG")
        ->check(CLI::IsMember({"en", "ja"}));
    cli.add_flag("--show-touches", o.showTouches, "Draw a marker under every finger");

    // CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
    // come before the general one, or both would end as errors. Their exit status stays 0.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        ParsedCommandLine r;
        r.out = cli.help();
        return r;
    } catch (const CLI::CallForVersion&) {
        ParsedCommandLine r;
        r.out = std::string("sipstudio ") + SIP_VERSION + "\n";
        return r;
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    }

    // An empty text given on purpose is a mistake, not a request for the default.
    for (auto [opt, what] : {std::pair{scriptOpt, "a script file"}, std::pair{dataDirOpt, "a folder"},
                             std::pair{remoteOpt, "a file"}, std::pair{screenOpt, "WIDTHxHEIGHT"},
                             std::pair{insetsOpt, "LEFT,TOP,RIGHT,BOTTOM"}, std::pair{seedOpt, "a number"},
                             std::pair{recipeOpt, "a recipe number"}})
        if (opt->count() && opt->as<std::string>().empty())
            return Fail(opt->get_name() + " wants " + what + ", not an empty text");

    if (seedOpt->count()) {
        uint64_t value = 0;
        if (!ParseWhole(seed, value))
            return Fail("--seed wants a whole number from 0 to " +
                        std::to_string(std::numeric_limits<uint64_t>::max()) + ", not '" + seed + "'");
        // Set only when the flag was given, so seed 0 still counts as a seed and differs from
        // having none.
        o.seed = value;
    }
    // Empty can only mean that the flag is absent, since an empty text given on purpose was
    // refused above. This must run before the insets, which are measured against the chosen size.
    if (!screen.empty() && !ParseSize(screen, o.screenWidth, o.screenHeight))
        return Fail("--screen wants WIDTHxHEIGHT in pixels, like 1080x1920, not '" + screen + "'");
    if (!insets.empty()) {
        int v[4];
        if (!ParseInsets(insets, v))
            return Fail("--insets wants LEFT,TOP,RIGHT,BOTTOM in pixels, like 0,80,0,40, not '" + insets +
                        "'");
        o.insetLeft = v[0];
        o.insetTop = v[1];
        o.insetRight = v[2];
        o.insetBottom = v[3];
        // At least one pixel must remain each way: on a width of 1080, left 540 and right 540 are
        // refused, while 540 and 539 pass.
        if (o.insetLeft + o.insetRight >= o.screenWidth || o.insetTop + o.insetBottom >= o.screenHeight)
            return Fail("--insets leave no screen: " + insets);
    }
    // Together with the next check, this makes a recipe present exactly when the mode is boba.
    if (o.startMode == "boba" && !recipeOpt->count()) return Fail("--start boba needs --recipe N");
    if (recipeOpt->count() && o.startMode != "boba") return Fail("--recipe goes with --start boba");
    if (recipeOpt->count()) {
        // Which numbers exist is known once the catalogue is loaded; here only the form.
        int value = 0;
        // "0" parses as a whole number, so the lower bound needs its own test.
        if (!ParseWhole(recipe, value) || value < 1)
            return Fail("--recipe wants a recipe number of 1 or more, not '" + recipe + "'");
        o.startRecipe = value;
    }

    std::string text, error;
    // Only proves early that the script can be read, before any folder or window is touched. The
    // text is not used from here; GameRun::Start reads the file again and parses it.
    if (!o.scriptPath.empty() && !sip::Script::ReadFile(o.scriptPath, text, error)) return Fail(error);
    if (!remoteConfig.empty()) {
        if (!sip::TextFile::ReadExisting(remoteConfig, kMaxRemoteConfigBytes, text, error))
            return Fail(error);
        if (!ParseRemoteConfig(text, remoteConfig, o.remoteConfig, error)) return Fail(error);
        // Set even when the object holds no keys, which keeps an empty file of values distinct
        // from no file at all.
        o.hasRemoteConfig = true;
    }

    ParsedCommandLine r;
    r.run = true;
    r.options = std::move(o);
    return r;
}

}  // namespace app
