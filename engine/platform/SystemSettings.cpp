/*
 * Picks a settings program by looking for each candidate on PATH, then passes its argument list to
 * the launcher that was set. The launcher and the record of requests share one per-run state, so
 * setting a launcher must come before the call that should use it.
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

}  // namespace

std::string SystemSettings::FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // A name containing a slash is already a path and is not searched for.
    if (!path || program.empty() || program.find('/') != std::string::npos) return {};
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty or relative entry names the current folder, or one below it: whatever is there is
        // not a program of the desktop's.
        if (dir.empty() || dir.front() != '/') continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / program;
        std::error_code ec;
        // Folders usually carry the execute bit too, so access alone would accept one. The error
        // code overload keeps a failed file check from throwing.
        if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate, ec))
            return candidate.string();
    }
    return {};
}

std::vector<std::string> SystemSettings::NetworkSettingsCommand() {
    // NetworkManager's own editor first: it works on every desktop that runs NetworkManager.
    const std::vector<std::vector<std::string>> candidates = {
        {"nm-connection-editor"},
        {"gnome-control-center", "network"},
        {"systemsettings", "kcm_networkmanagement"},
        {"kcmshell6", "kcm_networkmanagement"},
        {"kcmshell5", "kcm_networkmanagement"},
    };
    for (const auto& c : candidates)
        if (!FindOnPath(c.front()).empty()) return c;
    return {};
}

bool SystemSettings::OpenNetworkSettings() {
    std::vector<std::string> argv = NetworkSettingsCommand();
    if (argv.empty()) return false;
    std::string joined;
    for (const std::string& a : argv) joined += (joined.empty() ? "" : " ") + a;
    auto& state = PerRun<SettingsState>();
    // Recorded before the launch, so a command whose launcher fails is listed too. Without a
    // launcher, recording counts as success.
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
