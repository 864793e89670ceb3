#include "app/GameRun.h"

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/ErrorLine.h"
#include "app/GameApp.h"
#include "content/BuildList.h"
#include "content/GameContent.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/DataFile.h"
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

namespace app {
namespace {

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
    // The folder's parents as the user's mask makes them; the folder itself private.
    std::filesystem::path parent = std::filesystem::path(o.dataDir).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, made);
    if (!made && ::mkdir(o.dataDir.c_str(), 0700) != 0 && errno != EEXIST)
        made = std::error_code(errno, std::generic_category());
    if (!std::filesystem::is_directory(o.dataDir, seen)) {
        // The reason creating it failed is the real cause (a read-only parent, a name too long).
        const std::error_code& why = made ? made : seen;
        std::error_code linked;
        if (std::filesystem::is_symlink(o.dataDir, linked)) {
            error = "cannot create the data folder " + o.dataDir + ": it is a symbolic link to " +
                    std::filesystem::read_symlink(o.dataDir, linked).string() + ", which does not exist";
            return false;
        }
        error = "cannot create the data folder " + o.dataDir +
                (why ? ": " + why.message() : ": a file is in the way");
        return false;
    }
    return sip::DataFile::TrustedFolder(o.dataDir, error);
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

GameRun::GameRun() = default;

GameRun::~GameRun() {
    Finish();
}

bool GameRun::Fail(int status) {
    status_ = status;
    return false;
}

bool GameRun::Start(const sip::LaunchOptions& given) {
    options_ = given;
    sip::LaunchOptions& options = options_;
    std::string error;
    if (!PrepareDataDir(options, error)) {
        PrintErrorLine("sipstudio: " + error);
        return Fail(kExitBadArguments);
    }
    if (!folderLock_.Acquire(options.dataDir, error)) {
        PrintErrorLine("sipstudio: " + error);
        return Fail(kExitBadArguments);
    }
    const std::string logPath = options.dataDir + "/game.log";
    if (!sip::Log::SetFile(logPath, &error)) {
        PrintErrorLine("sipstudio: " + error);
        return Fail(kExitBadArguments);
    }
    logOpen_ = true;

    // The services' account settings: content/settings/services.json, then the environment.
    sdk::ServiceSettings serviceSettings;
    if (!sdk::ServiceSettings::Load(content::ContentDir() + "/settings/services.json", serviceSettings,
                                    error)) {
        PrintErrorLine("sipstudio: " + error);
        return Fail(kExitBadArguments);
    }

    RegisterGameScriptCommands();
    if (!options.scriptPath.empty()) {
        std::string text;
        if (!sip::Script::ReadFile(options.scriptPath, text, error)) {
            PrintErrorLine("sipstudio: " + error);
            return Fail(kExitBadArguments);
        }
        // A line that is no command fails the run before it starts, like a failing command.
        script_ = sip::Script::Parse(text, options.scriptPath, error);
        if (!script_) {
            PrintErrorLine(error);
            return Fail(kExitScriptFailed);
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
    sdlStarted_ = true;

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
        services_.display = sip::Display::Open(displayOptions, error);
    }
    if (services_.display && !options.headless && !RealDisplay(error)) services_.display.reset();
    if (!services_.display) {
        PrintErrorLine("sipstudio: " + error + "; run with --headless to play without a display");
        return Fail(kExitNoDisplay);
    }
    std::unique_ptr<sip::Clock> clock;
    if (options.headless)
        clock = std::make_unique<sip::SimulatedClock>(1.0 / 120.0);
    else
        clock = std::make_unique<sip::RealClock>();
    engine_ = std::make_unique<sip::Engine>(std::move(clock));
    sip::Engine& engine = *engine_;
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
    storeRead_ = engine.prefs().Open(options.dataDir + "/prefs.json");
    if (options.seed) sip::RandomSeeds::SeedAll(*options.seed);

    {
        sip::StartupTrace::Scope timed(sip::StartupTrace::Part::Systems);
        AddAppSystems(engine, services_, options, serviceSettings);
    }
    scripted_ = script_.has_value();
    AddScriptRunner(engine, script_);
    // Without vsync the window would spin as fast as it can until the game sets a rate.
    if (!options.headless) engine.time().targetFrameRate = 60;

    std::string contentError;
    {
        sip::StartupTrace::Scope timed(sip::StartupTrace::Part::Content);
        contentError = content::LoadGameContent();
    }
    content::RegisterBuildList();
    if (!storeRead_) {
        // A store that cannot be read is never replaced by defaults: the game does not start.
        PrintErrorLine("sipstudio: " + engine.prefs().error());
        return Fail(kExitBadArguments);
    }
    if (!contentError.empty()) {
        // A broken catalogue must not start a game that would lose or misread unlocks.
        sip::Log::Error(contentError);
        return Fail(kExitBadArguments);
    }
    if (sip::SceneManager::buildListCount() == 0) {
        PrintErrorLine("sipstudio: the build list holds no scene");
        return Fail(kExitScriptFailed);
    }
    if (!CheckAgainstContent(options, error)) {
        PrintErrorLine("sipstudio: " + error);
        return Fail(kExitBadArguments);
    }
    // `--start` skips the boot and the menu: the home scene first, and it enters the mode.
    sip::SceneManager::LoadScene(options.startMode.empty() ? content::kBootBuildIndex
                                                           : content::kHomeBuildIndex);
    looping_ = true;
    return true;
}

bool GameRun::Frame() {
    if (!looping_ || engine_->quitRequested()) return false;
    engine_->Frame();
    sip::StartupTrace::FirstFrame();
    // A headless run without a script shows its first frame and ends.
    if (options_.headless && !scripted_) engine_->RequestQuit();
    return !engine_->quitRequested();
}

void GameRun::RequestQuit() {
    if (engine_) engine_->RequestQuit();
}

int GameRun::Finish() {
    if (finished_) return status_;
    finished_ = true;
    if (engine_) {
        if (looping_) {
            if (auto* runner = engine_->GetSystem<sip::ScriptRunner>()) {
                if (runner->state() == sip::ScriptRunner::State::Failed) {
                    PrintErrorLine(runner->error());
                    status_ = kExitScriptFailed;
                }
            }
        }
        // Quitting flushes the store: not over a file that could not be read.
        if (storeRead_) engine_->Quit();
        const sip::PreferenceStore& prefs = engine_->prefs();
        if (scripted_ && storeRead_ && prefs.failedFlushes() > 0 && status_ == kExitOk) {
            PrintErrorLine("sipstudio: the preference store could not be written (" +
                           std::to_string(prefs.failedFlushes()) + " of " + std::to_string(prefs.flushCount()) +
                           " saves failed; the last: " + prefs.lastFailure() + ")");
            status_ = kExitStoreNotSaved;
        }
        engine_.reset();  // closes the game controllers too
    }
    services_.inputBackend.reset();
    services_.display.reset();
    if (logOpen_) sip::Log::SetFile("");
    if (sdlStarted_) SDL_Quit();
    return status_;
}

}  // namespace app
