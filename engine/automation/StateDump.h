#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace sip {

// The state dump of docs/automation.md: one JSON object describing the running game. The engine fills
// time, realtime, timeScale, objects, audio, haptics and prefs (plus screen, network, urls and
// scenes); every other section starts with a neutral value (gravity [0, 0], no cameras, no liquid,
// no ads shown, no popups, no texts) until a module contributes it. A contributor gets the whole document
// and may set or amend any section; contributors run in registration order, after the engine's
// own fields. They should look up their state through the current engine (Engine::Current(),
// GetSystem, FindObjectsOfType) rather than keep pointers. Contributions belong to the running
// engine (they need one) and end with it.
class StateDump {
  public:
    using Contributor = std::function<void(nlohmann::json& dump)>;
    // Registering a key again replaces its contributor.
    static void Contribute(const std::string& key, Contributor contributor);
    static void Withdraw(const std::string& key);

    // Needs a current engine.
    static nlohmann::json Build();
    // Writes Build() to `path` (its folder must exist); false with `error` set on failure.
    static bool Write(const std::string& path, std::string& error);
    // Writes `document` to `path`, indented as the dump is.
    static bool WriteJson(const std::string& path, const nlohmann::json& document, std::string& error);
};

}  // namespace sip
