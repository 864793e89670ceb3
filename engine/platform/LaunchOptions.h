#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace sip {

// What the player (or a test) asked for on the command line. The app fills it in for its engine
// before the first scene loads; game code and the service stand-ins read it (the developer switch,
// the remote values, the direct start into a mode). Without an engine it reads as the defaults.
struct LaunchOptions {
    bool headless = false;
    std::string dataDir;                              // folder of prefs.json, game.log and captures
    std::optional<uint64_t> seed;                     // --seed
    bool cheat = false;                               // --cheat
    bool hasRemoteConfig = false;                     // --remote-config given
    std::map<std::string, std::string> remoteConfig;  // key to text value
    std::string scriptPath;                           // --script
    int screenWidth = 1080;                           // --screen
    int screenHeight = 1920;
    std::string startMode;  // --start: "", "boba" or "juice"
    int startRecipe = -1;   // --recipe with --start boba
    bool fullscreen = false;
    std::string language;      // --lang: "", "en" or "ja"
    bool showTouches = false;  // draws a marker under each finger (developer aid)
    int insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;  // simulated safe area, pixels

    static const LaunchOptions& Current();
    static void Set(LaunchOptions options);
};

}  // namespace sip
