#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sip {

// The desktop's own settings programs: finds the one that shows the network settings on PATH and
// starts it without a shell. Headless runs and tests only record the call; what was asked for is
// kept in opened() for the running engine.
class SystemSettings {
  public:
    // The command line that opens the network settings on this desktop, or empty when it has none.
    static std::vector<std::string> NetworkSettingsCommand();
    static bool CanOpenNetworkSettings() { return !NetworkSettingsCommand().empty(); }
    // Starts the command; false when there is none or it could not be started.
    static bool OpenNetworkSettings();

    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    // Who starts the command: Spawn in the window; none (record only) headless and in tests.
    static void SetLauncher(Launcher launcher);
    // Starts argv[0] by the absolute path FindOnPath gives, detached, without a shell, holding none
    // of the game's files (only standard input, output and error).
    static bool Spawn(const std::vector<std::string>& argv);
    // The absolute path of `program` in the first absolute folder of PATH that holds it as an
    // executable file; empty when there is none. Empty and relative entries are skipped.
    static std::string FindOnPath(const std::string& program);
    // Every command asked for, joined by blanks, in order.
    static const std::vector<std::string>& opened();
};

}  // namespace sip
