/*
 * Finds a network settings program on PATH, records its command line and passes it to the launcher
 * set for the running engine. Nothing is cached, so each query searches PATH again and sees
 * programs installed meanwhile.
 */
#include "engine/platform/SystemSettings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/PerRun.h"

namespace sip {
namespace {

struct SettingsState {
    SystemSettings::Launcher launcher;
    std::vector<std::string> opened;
};

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // Shells read an empty PATH entry as the current directory; here it is skipped.
        if (dir.empty()) continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / program;
        // Directories usually carry the execute bit as well, so access alone would accept a folder
        // of that name.
        if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> SystemSettings::NetworkSettingsCommand() {
    // NetworkManager's own editor first: it works on every desktop that runs NetworkManager.
    const std::vector<std::vector<std::string>> candidates = {
        {"nm-connection-editor"},
        {"gnome-control-center", "network"},
        {"systemsettings", "kcm_networkmanagement"},
        {"kcmshell6", "kcm_networkmanagement"},
        {"kcmshell5", "kcm_networkmanagement"},
    };
    // The list order is the preference, and only the program name is looked up, not its arguments.
    for (const auto& c : candidates)
        if (OnPath(c.front())) return c;
    return {};
}

bool SystemSettings::OpenNetworkSettings() {
    std::vector<std::string> argv = NetworkSettingsCommand();
    if (argv.empty()) return false;
    std::string joined;
    // The blank goes before every part but the first, giving "gnome-control-center network".
    for (const std::string& a : argv) joined += (joined.empty() ? "" : " ") + a;
    auto& state = PerRun<SettingsState>();
    // Recorded before the launcher runs, so a failed start is listed too. With no launcher set,
    // recording alone counts as success.
    state.opened.push_back(joined);
    return state.launcher ? state.launcher(argv) : true;
}

void SystemSettings::SetLauncher(Launcher launcher) {
    PerRun<SettingsState>().launcher = std::move(launcher);
}

const std::vector<std::string>& SystemSettings::opened() {
    return PerRunOrDefaults<SettingsState>().opened;
}

}  // namespace sip
