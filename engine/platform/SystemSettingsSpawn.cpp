#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/SystemSettings.h"

extern char** environ;

namespace sip {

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

}  // namespace sip
