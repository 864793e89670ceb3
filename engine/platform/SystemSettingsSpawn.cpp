#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/SystemSettings.h"

extern char** environ;

namespace sip {
namespace {

void CloseDescriptorsFrom(int first) {
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, first, ~0u, 0) == 0) return;
#endif
    // Older kernels: every descriptor up to the limit.
    long last = ::sysconf(_SC_OPEN_MAX);
    for (int fd = first; fd < (last > 0 ? last : 1024); ++fd) ::close(fd);
}

}  // namespace

bool SystemSettings::Spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    // Found now, by the rule that offered it: posix_spawnp would also search an empty PATH entry,
    // the current folder.
    const std::string program = FindOnPath(argv.front());
    if (program.empty()) {
        Log::Warning("Could not start " + argv.front() + ": it is not on PATH");
        return false;
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // A child of a child, so that the game never has to wait for the settings program to end.
    pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        setsid();
        // The game's files (the log, the records, fonts a library opened) stay the game's.
        CloseDescriptorsFrom(3);
        pid_t child = 0;
        int rc = posix_spawn(&child, program.c_str(), nullptr, nullptr, args.data(), environ);
        _exit(rc == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(middle, &status, 0);
    bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!started) Log::Warning("Could not start " + argv.front());
    return started;
}

}  // namespace sip
