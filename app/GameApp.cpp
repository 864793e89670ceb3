#include "app/GameApp.h"

#include <signal.h>

#include <csignal>
#include <cstdio>

#include "app/AppOptions.h"
#include "app/ErrorLine.h"
#include "app/GameRun.h"
#include "content/automation/GameAutomation.h"
#include "engine/core/StartupTrace.h"
#include "sdk/ads/AdsCommands.h"

namespace app {
namespace {

// The first of SIGINT, SIGTERM and SIGHUP that arrived: the game saves and ends with 128 + its number.
volatile std::sig_atomic_t g_signal = 0;
void OnSignal(int signal) {
    if (!g_signal) g_signal = signal;
}

// A second signal of the same kind ends the game at once, should saving ever hang.
void CatchEndingSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // One that came before the handlers (blocked by the launcher, or pending) is taken now.
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
    sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}


void RestoreEndingSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
}

}  // namespace

void CatchEndingSignalsFromTheStart() {
    CatchEndingSignals();
}

void RegisterGameScriptCommands() {
    content::RegisterGameAutomation();
    sdk::RegisterAdsAutomation();
}

namespace {

int RunGameCatchingSignals(const sip::LaunchOptions& options) {
    GameRun run;
    if (run.Start(options)) {
        while (run.Frame())
            if (g_signal) run.RequestQuit();
    }
    return run.Finish();
}

}  // namespace

int RunGame(const sip::LaunchOptions& given) {
    // Again for a caller other than main; one that arrived since the start still counts.
    CatchEndingSignals();
    int status = RunGameCatchingSignals(given);
    if (g_signal) status = 128 + g_signal;
    RestoreEndingSignals();
    return status;
}

int Main(int argc, const char* const* argv) {
    sip::StartupTrace::Started();
    ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (!parsed.out.empty()) std::fputs(parsed.out.c_str(), stdout);
    if (!parsed.err.empty()) PrintErrorLine(parsed.err);
    if (!parsed.run) return g_signal ? 128 + g_signal : parsed.exitCode;
    return RunGame(parsed.options);
}

}  // namespace app
