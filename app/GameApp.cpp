#include "app/GameApp.h"

#include <SDL2/SDL.h>
#include <signal.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/AppServices.h"
#include "app/DataFolderLock.h"
#include "app/ErrorLine.h"
#include "content/BuildList.h"
#include "content/GameContent.h"
#include "content/automation/GameAutomation.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/StartupTrace.h"
#include "engine/platform/Application.h"
#include "engine/platform/GameControllers.h"
#include "engine/platform/Network.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemSettings.h"
#include "engine/render/Display.h"
#include "game/data/Catalogue.h"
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
    g_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

void RestoreEndingSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
}

// The script runner goes last, after every other system's EndFrame.
void AddScriptRunner(sip::Engine& engine, std::optional<sip::Script>& script) {
    if (script) engine.AddSystem<sip::ScriptRunner>(std::move(*script));
}

// ---- start-up helpers ---------------------------------------------------------------------------

bool PrepareDataDir(sip::LaunchOptions& o, std::string& error) {
    if (o.dataDir.empty()) {
        char* pref = SDL_GetPrefPath("", "sipstudio");
        if (!pref) {
            error = std::string("cannot find the user's data folder (") + SDL_GetError() +
                    "); give --data-dir DIR";
            return false;
        }
        o.dataDir = pref;
        SDL_free(pref);
        while (o.dataDir.size() > 1 && o.dataDir.back() == '/') o.dataDir.pop_back();
    }
    // Room for the longest name the game makes in its folder ("prefs.json.tmp-PID-N", backups), so
    // that no flush fails later for the length of its path.
    constexpr size_t kRoomForNames = 64;
    if (o.dataDir.size() + kRoomForNames >= PATH_MAX) {
        error = "the data folder's path is too long (" + std::to_string(o.dataDir.size()) +
                " characters, at most " + std::to_string(PATH_MAX - kRoomForNames - 1) + "): " + o.dataDir;
        return false;
    }
    std::error_code made, seen;
    std::filesystem::create_directories(o.dataDir, made);
    if (!std::filesystem::is_directory(o.dataDir, seen)) {
        // The reason creating it failed is the real cause (a read-only parent, a name too long).
        const std::error_code& why = made ? made : seen;
        error = "cannot create the data folder " + o.dataDir +
                (why ? ": " + why.message() : ": a file is in the way");
        return false;
    }
    return true;
}

// The options that name content (a recipe) are checked once the catalogue is loaded.
bool CheckAgainstContent(const sip::LaunchOptions& o, std::string& error) {
    if (o.startMode != "boba") return true;
    const auto& recipes = game::Catalogue::Shared().List("bobaRecipes");
    std::string numbers;
    for (const game::ItemData* r : recipes) {
        if (r->itemId == o.startRecipe) return true;
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(r->itemId);
    }
    error = "--recipe " + std::to_string(o.startRecipe) + ": there is no such recipe (the recipes are " +
            (numbers.empty() ? "none" : numbers) + ")";
    return false;
}

bool DisplayServerNamed() {
    for (const char* var : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

// Without a display server SDL falls back to its invisible drivers; a window nobody can see is no
// window, unless SDL_VIDEODRIVER asked for one of them on purpose.
bool RealDisplay(std::string& error) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return true;
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if (wanted && std::strstr(wanted, driver)) return true;
    error = "cannot open a window: no display found";
    return false;
}

}  // namespace

void RegisterGameScriptCommands() {
    content::RegisterGameAutomation();
    sdk::RegisterAdsAutomation();
}

namespace {

int RunGameCatchingSignals(const sip::LaunchOptions& given) {
    sip::LaunchOptions options = given;
    std::string error;
    if (!PrepareDataDir(options, error)) {
        PrintErrorLine("sipstudio: " + error);
        return kExitBadArguments;
    }
    DataFolderLock folderLock;
    if (!folderLock.Acquire(options.dataDir, error)) {
        PrintErrorLine("sipstudio: " + error);
        return kExitBadArguments;
    }
    const std::string logPath = options.dataDir + "/game.log";
    if (!sip::Log::SetFile(logPath)) {
        PrintErrorLine("sipstudio: cannot write " + logPath + ": " + std::strerror(errno));
        return kExitBadArguments;
    }

    // The services' account settings: content/settings/services.json, then the environment.
    sdk::ServiceSettings serviceSettings;
    if (!sdk::ServiceSettings::Load(content::ContentDir() + "/settings/services.json", serviceSettings,
                                    error)) {
        PrintErrorLine("sipstudio: " + error);
        sip::Log::SetFile("");
        return kExitBadArguments;
    }

    RegisterGameScriptCommands();
    std::optional<sip::Script> script;
    if (!options.scriptPath.empty()) {
        std::string text;
        if (!sip::Script::ReadFile(options.scriptPath, text, error)) {
            PrintErrorLine("sipstudio: " + error);
            sip::Log::SetFile("");
            return kExitBadArguments;
        }
        // A line that is no command fails the run before it starts, like a failing command.
        script = sip::Script::Parse(text, options.scriptPath, error);
        if (!script) {
            PrintErrorLine(error);
            sip::Log::SetFile("");
            return kExitScriptFailed;
        }
    }

    // The game's own handlers take these signals; SDL must not replace them with its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (options.headless) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_Init(0);
    } else {
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_Init(SDL_INIT_EVENTS);
        // Controllers and sensors are extras: the game runs without them.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_InitSubSystem(SDL_INIT_SENSOR);
    }

    int status = kExitOk;
    {
        AppServices services;
        sip::DisplayOptions displayOptions;
        displayOptions.headless = options.headless;
        displayOptions.fullscreen = options.fullscreen;
        displayOptions.screenWidth = options.screenWidth;
        displayOptions.screenHeight = options.screenHeight;
        if (!options.headless && !DisplayServerNamed()) {
            error = "cannot open a window: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        } else {
            // Try only the display server that is named, so a wrong one fails in one clear line.
            const char* x11 = std::getenv("DISPLAY");
            const char* wayland = std::getenv("WAYLAND_DISPLAY");
            if (!std::getenv("SDL_VIDEODRIVER") && !options.headless) {
                if (x11 && *x11 && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
                if (wayland && *wayland && !(x11 && *x11)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
            }
            sip::StartupTrace::Scope timed(sip::StartupTrace::Part::Video);
            services.display = sip::Display::Open(displayOptions, error);
        }
        if (services.display && !options.headless && !RealDisplay(error)) services.display.reset();
        if (!services.display) {
            PrintErrorLine("sipstudio: " + error + "; run with --headless to play without a display");
            sip::Log::SetFile("");
            SDL_Quit();
            return kExitNoDisplay;
        }
        std::unique_ptr<sip::Clock> clock;
        if (options.headless)
            clock = std::make_unique<sip::SimulatedClock>(1.0 / 120.0);
        else
            clock = std::make_unique<sip::RealClock>();
        auto engine = std::make_unique<sip::Engine>(std::move(clock));
        // What this run knows about its device lives in the engine's context and goes with it.
        sip::LaunchOptions::Set(options);
        sip::Screen::SetInsets(options.insetLeft, options.insetRight, options.insetTop, options.insetBottom);
        sip::Application::SetOpener(options.headless ? sip::Application::Opener()
                                                     : sip::Application::OpenWithSystem);
        sip::SystemSettings::SetLauncher(options.headless ? sip::SystemSettings::Launcher()
                                                          : sip::SystemSettings::Spawn);
        // Headless runs must not depend on the machine's network.
        sip::Network::SetOverride(options.headless ? std::optional<bool>(true) : std::nullopt);
        if (!options.headless) sip::GameControllers::Get().OpenAll();
        const bool storeRead = engine->prefs().Open(options.dataDir + "/prefs.json");
        if (options.seed) sip::RandomSeeds::SeedAll(*options.seed);

        {
            sip::StartupTrace::Scope timed(sip::StartupTrace::Part::Systems);
            AddAppSystems(*engine, services, options, serviceSettings);
        }
        const bool scripted = script.has_value();
        AddScriptRunner(*engine, script);
        // Without vsync the window would spin as fast as it can until the game sets a rate.
        if (!options.headless) engine->time().targetFrameRate = 60;

        std::string contentError;
        {
            sip::StartupTrace::Scope timed(sip::StartupTrace::Part::Content);
            contentError = content::LoadGameContent();
        }
        content::RegisterBuildList();
        if (!storeRead) {
            // A store that cannot be read is never replaced by defaults: the game does not start.
            PrintErrorLine("sipstudio: " + engine->prefs().error());
            status = kExitBadArguments;
        } else if (!contentError.empty()) {
            // A broken catalogue must not start a game that would lose or misread unlocks.
            sip::Log::Error(contentError);
            status = kExitBadArguments;
        } else if (sip::SceneManager::buildListCount() == 0) {
            PrintErrorLine("sipstudio: the build list holds no scene");
            status = kExitScriptFailed;
        } else if (!CheckAgainstContent(options, error)) {
            PrintErrorLine("sipstudio: " + error);
            status = kExitBadArguments;
        } else {
            // `--start` skips the boot and the menu: the home scene first, and it enters the mode.
            sip::SceneManager::LoadScene(options.startMode.empty() ? content::kBootBuildIndex
                                                                   : content::kHomeBuildIndex);
            while (!engine->quitRequested()) {
                engine->Frame();
                sip::StartupTrace::FirstFrame();
                if (g_signal) engine->RequestQuit();
                // A headless run without a script shows its first frame and ends.
                if (options.headless && !scripted) engine->RequestQuit();
            }
            if (auto* runner = engine->GetSystem<sip::ScriptRunner>()) {
                if (runner->state() == sip::ScriptRunner::State::Failed) {
                    PrintErrorLine(runner->error());
                    status = kExitScriptFailed;
                }
            }
        }
        // Quitting flushes the store: not over a file that could not be read.
        if (storeRead) engine->Quit();
        engine.reset();  // closes the game controllers too
        services.inputBackend.reset();
        services.display.reset();
    }
    sip::Log::SetFile("");
    SDL_Quit();
    return status;
}

}  // namespace

int RunGame(const sip::LaunchOptions& given) {
    // From the start: a signal that arrives while the game sets up still ends it through the save.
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
    if (!parsed.run) return parsed.exitCode;
    return RunGame(parsed.options);
}

}  // namespace app
