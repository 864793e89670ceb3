#include "engine/platform/SystemSettings.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/PerRun.h"

extern char** environ;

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
        if (dir.empty()) continue;
        std::filesystem::path candidate = std::filesystem::path(dir) / program;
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
    for (const auto& c : candidates)
        if (OnPath(c.front())) return c;
    return {};
}

bool SystemSettings::OpenNetworkSettings() {
    std::vector<std::string> argv = NetworkSettingsCommand();
    if (argv.empty()) return false;
    std::string joined;
    for (const std::string& a : argv) joined += (joined.empty() ? "" : " ") + a;
    auto& state = PerRun<SettingsState>();
    state.opened.push_back(joined);
    return state.launcher ? state.launcher(argv) : true;
}

void SystemSettings::SetLauncher(Launcher launcher) {
    PerRun<SettingsState>().launcher = std::move(launcher);
}

bool SystemSettings::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A child of a child, so that the game never has to wait for the settings program to end.
    pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        setsid();
        pid_t child = 0;
        int rc = posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ);
        _exit(rc == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(middle, &status, 0);
    bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!started) Log::Warning("Could not start " + argv.front());
    return started;
}

const std::vector<std::string>& SystemSettings::opened() {
    return PerRunOrDefaults<SettingsState>().opened;
}

}  // namespace sip
