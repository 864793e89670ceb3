// The game's start-up, launched as a player launches it:
//   startup first_frame_ms_median <m> rss_mb <r>
// Starts the real game binary (the boot scene; headless on the software renderer, or with --window
// in a real window) N times and times each launch from just before the process is started to its
// first presented frame, which the game reports through SIP_STARTUP_TRACE_FD (engine/core/StartupTrace).
// rss_mb is the median of the launches' peak resident memory (wait4's ru_maxrss: a headless launch
// ends after its first frame, a window is closed with SIGTERM once it has shown it).
// Standard error gets the medians of where the time went: loading the program up to main(), the
// video set-up, the engine's systems, the content, scene building, the first frame's drawing, and
// across them the sounds decoded, the art read and rasterised and the texts rendered.
// Arguments after `--` go to the game (`-- --start boba --recipe 1` times the home scene's frame).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/StartupTrace.h"

extern char** environ;

namespace {

using sip::StartupTrace;

struct Launch {
    bool ok = false;
    std::string error;
    double firstFrameMs = 0.0;  // process start to the first presented frame
    double mainMs = 0.0;        // process start to main()
    long peakRssKb = 0;         // wait4's peak for the whole process
    long firstFrameRssKb = 0;   // the peak up to the first frame, as the game read it
    std::map<std::string, double> partsMs;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string Describe(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

Launch Run(const std::string& game, const std::vector<std::string>& args, bool window) {
    Launch launch;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        launch.error = std::string("pipe: ") + std::strerror(errno);
        return launch;
    }
    // The game's end of the pipe survives exec under a fixed number.
    constexpr int kTraceFd = 3;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kTraceFd);
    // The game logs every line to standard error; a player's launch writes it nowhere.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SIP_STARTUP_TRACE_FD=", 21) != 0) env.emplace_back(*e);
    env.push_back("SIP_STARTUP_TRACE_FD=" + std::to_string(kTraceFd));
    std::vector<char*> envp, argv;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> all{game};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    const int64_t start = StartupTrace::Now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        launch.error = "cannot start " + game + ": " + std::strerror(spawned);
        return launch;
    }

    std::string report;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        report.append(buffer, size_t(n));
        // A window stays open: close it the way a desktop does once the frame is in.
        if (window && report.find("end\n") != std::string::npos) {
            kill(pid, SIGTERM);
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    launch.peakRssKb = usage.ru_maxrss;

    std::istringstream lines(report);
    std::string key;
    int64_t mainNs = 0, frameNs = 0;
    bool ended = false;
    while (lines >> key) {
        if (key == "main_ns") {
            lines >> mainNs;
        } else if (key == "first_frame_ns") {
            lines >> frameNs;
        } else if (key == "part") {
            std::string name;
            int64_t ns = 0;
            lines >> name >> ns;
            launch.partsMs[name] = double(ns) / 1e6;
        } else if (key == "peak_rss_kb") {
            lines >> launch.firstFrameRssKb;
        } else if (key == "end") {
            ended = true;
        }
    }
    const int expected = window ? 128 + SIGTERM : 0;
    if (!ended || frameNs <= start) {
        launch.error = "the game reported no first frame (" + Describe(status) + ")";
        return launch;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expected) {
        launch.error = "the game ended with " + Describe(status);
        return launch;
    }
    launch.firstFrameMs = double(frameNs - start) / 1e6;
    launch.mainMs = mainNs > start ? double(mainNs - start) / 1e6 : 0.0;
    launch.ok = true;
    return launch;
}

std::string GameBesideBench() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path().parent_path() / "sipstudio").string();
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    bool window = false;
    bool firstLaunch = false;
    std::string game = GameBesideBench();
    std::vector<std::string> extra;
    CLI::App cli{"the game's start-up to its first presented frame"};
    cli.add_option("--runs", runs, "timed launches")->check(CLI::Range(1, 1000));
    cli.add_flag("--window", window,
                 "launch in a real window (needs DISPLAY; under Xvfb: SDL's OpenGL on Mesa)");
    cli.add_flag("--first-launch", firstLaunch, "every launch on a new data folder (the first launch ever)");
    cli.add_option("--game", game, "the game binary");
    cli.add_option("game_args", extra, "after --: more arguments for the game");
    CLI11_PARSE(cli, argc, argv);
    if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_startup: --window needs a display (run under xvfb-run)\n");
        return 2;
    }

    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::temp_directory_path(ec) / ("sip-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(base, ec);
    auto argsFor = [&](int run) {
        std::filesystem::path data = base / (firstLaunch ? "run" + std::to_string(run) : "data");
        std::vector<std::string> args;
        if (!window) args.push_back("--headless");
        args.insert(args.end(), {"--data-dir", data.string()});
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };

    // One launch first: the files are in the page cache and, unless every launch is a first one,
    // the data folder is a returning player's.
    std::vector<Launch> launches;
    for (int run = -1; run < runs; ++run) {
        Launch l = Run(game, argsFor(run), window);
        if (!l.ok) {
            std::fprintf(stderr, "bench_startup: launch %d: %s\n", run + 1, l.error.c_str());
            std::filesystem::remove_all(base, ec);
            return 1;
        }
        if (run >= 0) launches.push_back(std::move(l));
    }
    std::filesystem::remove_all(base, ec);

    std::vector<double> frames, mains, rssAtFrame, peaks;
    std::map<std::string, std::vector<double>> parts;
    for (const Launch& l : launches) {
        frames.push_back(l.firstFrameMs);
        mains.push_back(l.mainMs);
        rssAtFrame.push_back(double(l.firstFrameRssKb) / 1024.0);
        peaks.push_back(double(l.peakRssKb) / 1024.0);
        for (const auto& [name, ms] : l.partsMs) parts[name].push_back(ms);
    }
    std::fprintf(stderr, "launches %d, first frame min %.1f max %.1f ms\n", runs,
                 *std::min_element(frames.begin(), frames.end()),
                 *std::max_element(frames.begin(), frames.end()));
    std::fprintf(stderr, "  program loaded, main() reached  %7.1f ms\n", Median(mains));
    for (int i = 0; i < int(StartupTrace::Part::Count); ++i) {
        const char* name = StartupTrace::Name(StartupTrace::Part(i));
        std::fprintf(stderr, "  %-30s %7.1f ms\n", name, Median(parts[name]));
    }
    std::fprintf(stderr, "  peak rss up to the first frame %7.1f MB (the whole launch: max %.1f MB)\n",
                 Median(rssAtFrame), *std::max_element(peaks.begin(), peaks.end()));
    std::printf("startup first_frame_ms_median %.1f rss_mb %.1f\n", Median(frames), Median(peaks));
    return 0;
}
