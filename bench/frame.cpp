// The whole bubble-tea frame, headless, with a full cup:
//   renderer <software|opengl...> particles <n> frame_ms_median <m> frame_ms_p99 <p> budget_fraction_p99
//   <p/8.333> allocations_per_frame <a>
// The real home scene with the app's systems enters recipe 1; a finger held on the tap pours until
// <n> drops are live, and stays down while frames are timed (input, tap shake, physics, liquid
// surface, sprites, UI, every frame drawn). The shipped cups hold far fewer drops than a benchmark
// wants, so a wide tank (bench only) stands on the counter around the cup and catches the overflow.
// With --window WxH the frames go to a real window (under Xvfb, SDL's OpenGL renderer on Mesa).
// Frames run on the simulated 120 Hz clock, so about two frames in five carry a physics step.
// Standard error gets where the time goes: the drawing alone (with and without the liquid) and
// the undrawn frame with and without a physics step, and the timed frames without a step.
// allocations_per_frame counts the heap allocations of the timed frames (operator new), per frame.
// Further scenes follow, each a line of the same fields with `scene <name>` at the end, then its
// allocations_per_frame: item_menu (the topping menu open over the full cup, a finger on the tap),
// busiest (recipe 6 with both taps poured to full, 30 toppings in the cup, the topping menu toggled
// every half second, both fingers on the taps) and, from a fresh start at the main menu, menu (the
// main menu) and recipes (the recipe popup). In a window every scene with liquid also prints
// liquid_upload_bytes_per_frame: what the liquid hands to the GPU a frame (the drop buffer on the
// shader path, the surface texture's texels otherwise), and that per drawn drop.
#include <SDL2/SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "content/BuildList.h"
#include "content/GameContent.h"
#include "content/PhysicsLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RandomSeeds.h"
#include "engine/input/InputSystem.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Network.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UI.h"
#include "engine/ui/UISystem.h"
#include "engine/automation/ScreenLocator.h"
#include "game/boba/TapperController.h"
#include "game/core/Observer.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"
#include "sdk/core/Services.h"

using namespace sip;

// Every heap allocation of the program passes here, so the timed frames can be counted.
static std::atomic<uint64_t> g_allocations{0};
void* operator new(size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
// GCC sees the replaced operator new's malloc inlined beside these frees and warns of a mismatch
// that is not there: both sides are ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr double kBudgetMs = 1000.0 / 120.0;

int LiveDrops(Engine& engine) {
    int live = 0;
    for (auto* e : engine.FindObjectsOfType<LiquidEmitter>()) live += e->liveCount();
    return live;
}

// A wide open box on the counter (y -5), around the cup, higher than the cup's rim; its walls are
// thick like the cups' so no drop passes through them.
void AddTank(GameObject* parent) {
    GameObject* tank = GameObject::Create("BenchTank", parent->transform());
    tank->SetActive(false);  // the shapes are read when the colliders wake
    tank->SetLayer(content::PhysicsLayers::Cup);
    struct Wall {
        glm::vec2 centre, size;
    };
    for (Wall w : {Wall{{-5.7f, -0.5f}, {0.6f, 10.2f}}, Wall{{5.7f, -0.5f}, {0.6f, 10.2f}},
                   Wall{{0.0f, -5.3f}, {12.0f, 0.6f}}}) {
        auto* box = tank->AddComponent<BoxCollider2D>();
        box->offset = w.centre;
        box->size = w.size;
        box->material = {0.2f, 0.0f};
    }
    tank->SetActive(true);
}

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    size_t i = size_t(std::ceil(q * double(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// A finger down on the named UI element for one frame, then up, and `seconds` of frames after.
bool Press(Engine& engine, int finger, const std::string& name, double seconds) {
    GameObject* go = engine.FindByPath(name);
    Rect r;
    if (!go || !UI::ScreenRect(*go, r)) {
        std::fprintf(stderr, "bench frame: no '%s' on screen to press\n", name.c_str());
        return false;
    }
    auto& input = *engine.GetSystem<InputSystem>();
    input.FingerDown(finger, r.center());
    engine.Frame();
    input.FingerUp(finger);
    engine.RunFrames(1 + int(seconds * 120));
    return true;
}

// Times `frames` drawn frames of what the engine shows now and prints them as the pouring line
// with the scene's name at the end, then the scene's heap allocations per frame.
// What the liquid handed to the renderer over the timed frames.
struct Upload {
    double bytes = 0.0, drops = 0.0;
    int frames = 0;
    void Add(const LiquidSurface& surface) {
        bytes += double(surface.lastUploadBytes());
        drops += double(surface.lastDrops());
        ++frames;
    }
    void Print(bool window, const char* scene) const {
        if (!window || drops <= 0.0) return;
        std::printf("liquid_upload_bytes_per_frame %.0f bytes_per_drop %.2f%s%s\n", bytes / frames, bytes / drops,
                    scene ? " scene " : "", scene ? scene : "");
    }
};
bool g_window = false;

void TimeScene(Engine& engine, SDL_Renderer* renderer, int frames, const char* scene,
               const std::function<void(int)>& eachFrame = {}) {
    RenderSystem& render = *engine.GetSystem<RenderSystem>();
    render.SetDrawEveryFrame(true);
    engine.RunFrames(240);  // two seconds in, as for the pouring frames: caches and pools are warm
    Upload upload;
    std::vector<double> ms;
    ms.reserve(size_t(frames));
    const uint64_t allocationsBefore = g_allocations.load();
    const uint64_t laidOutBefore = engine.GetSystem<UISystem>()->layoutStats().elementsLaidOut;
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        if (eachFrame) eachFrame(i);
        engine.Frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        upload.Add(render.liquidSurface());
    }
    const double allocationsPerFrame = double(g_allocations.load() - allocationsBefore) / double(frames);
    const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);
    std::fprintf(
        stderr, "scene %-22s UI elements laid out %.2f per frame\n", scene,
        double(engine.GetSystem<UISystem>()->layoutStats().elementsLaidOut - laidOutBefore) / double(frames));
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::printf(
        "renderer %s particles %d frame_ms_median %.3f frame_ms_p99 %.3f budget_fraction_p99 %.3f scene %s\n",
        info.name ? info.name : "unknown", LiveDrops(engine), median, p99, p99 / kBudgetMs, scene);
    std::printf("allocations_per_frame %.2f scene %s\n", allocationsPerFrame, scene);
    upload.Print(g_window, scene);
    if (upload.drops <= 0.0) return;
    // The drawing alone, with and without the liquid, on standard error.
    auto draws = [&](const char* what) {
        std::vector<double> t;
        for (int i = 0; i < 200; ++i) {
            auto start = std::chrono::steady_clock::now();
            render.Render();
            t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::fprintf(stderr, "scene %-22s %-28s median %7.3f ms  p99 %7.3f ms\n", scene, what, Percentile(t, 0.5),
                     Percentile(t, 0.99));
    };
    draws("drawing");
    render.SetLiquidSource(nullptr);
    draws("drawing without the liquid");
    render.SetLiquidSource(LiquidLayer::LiveDrops);
}

// Where a scene object is under the main camera, as a script's `down F NAME` finds it.
bool ScreenPointOf(Engine& engine, const std::string& name, glm::vec2& at) {
    GameObject* go = engine.FindByPath(name);
    std::optional<glm::vec2> centre = go ? ScreenLocator::Centre(*go) : std::nullopt;
    if (!centre) {
        std::fprintf(stderr, "bench frame: no '%s' on screen\n", name.c_str());
        return false;
    }
    at = *centre;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int particles = 2000, frames = 1200;
    double settle = 2.0;
    std::string shot, window, cut = "auto";
    CLI::App cli{"the bubble-tea frame with a full cup"};
    cli.add_option("--particles", particles, "live drops while timing")->check(CLI::Range(1, 20000));
    cli.add_option("--frames", frames, "timed frames")->check(CLI::Range(1, 1000000));
    cli.add_option("--settle", settle, "game seconds between the last drop poured and the first timed frame");
    cli.add_option("--shot", shot, "also write the last timed frame as PNG (and the busiest scene's beside it)");
    cli.add_option("--liquid-cut", cut, "the liquid cut per pixel or per cell (default: the renderer's)")
        ->check(CLI::IsMember({"auto", "pixel", "cell"}));
    cli.add_option("--window", window, "draw in a window of WxH points (SDL's renderer) instead of headless");
    bool noShaders = false;
    cli.add_flag("--no-shaders", noShaders, "the liquid made on the CPU even where the renderer has shaders");
    CLI11_PARSE(cli, argc, argv);
    g_window = !window.empty();

    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_Init(0);
    Log::SetStderr(false);

    LaunchOptions options;
    options.headless = true;
    options.seed = 1;
    options.startMode = "boba";
    options.startRecipe = 1;
    sdk::ServiceSettings serviceSettings;
    std::string error;
    if (!sdk::ServiceSettings::Load(content::ContentDir() + "/settings/services.json", serviceSettings,
                                    error)) {
        std::fprintf(stderr, "bench frame: %s\n", error.c_str());
        return 1;
    }

    app::AppServices services;
    DisplayOptions displayOptions;
    displayOptions.headless = window.empty();
    if (!window.empty() && std::sscanf(window.c_str(), "%dx%d", &displayOptions.windowWidth,
                                       &displayOptions.windowHeight) != 2) {
        std::fprintf(stderr, "bench frame: --window takes WxH, as 1080x1920\n");
        return 2;
    }
    if (!window.empty()) SDL_InitSubSystem(SDL_INIT_VIDEO);
    services.display = Display::Open(displayOptions, error);
    if (!services.display) {
        std::fprintf(stderr, "bench frame: %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    // A fresh engine with the app's systems, the liquid drawn as the flags say.
    auto startEngine = [&](const LaunchOptions& launch) {
        auto engine = std::make_unique<Engine>(std::make_unique<SimulatedClock>(1.0 / 120.0));
        LaunchOptions::Set(launch);
        Network::SetOverride(true);
        engine->prefs().Open("");
        RandomSeeds::SeedAll(1);
        app::AddAppSystems(*engine, services, launch, serviceSettings);
        engine->GetSystem<RenderSystem>()->SetDrawEveryFrame(true);
        using Cut = LiquidSurface::Style::Cut;
        LiquidSurface::Style& style = engine->GetSystem<RenderSystem>()->liquidSurface().style;
        style.cut = cut == "pixel" ? Cut::PerPixel : cut == "cell" ? Cut::PerCell : Cut::Automatic;
        style.shaders = !noShaders;
        return engine;
    };
    {
        auto engine = startEngine(options);
        std::string contentError = content::LoadGameContent();
        if (!contentError.empty()) {
            std::fprintf(stderr, "bench frame: %s\n", contentError.c_str());
            return 1;
        }
        content::RegisterBuildList();
        SceneManager::LoadScene(content::kHomeBuildIndex);
        engine->RunFrames(2);  // the recipe is entered on the first frame

        game::Tapper* tap = game::TapperController::Instance()->TubeOneTapOne.get();
        if (!tap || !tap->gameObject()->activeInHierarchy()) {
            std::fprintf(stderr, "bench frame: recipe 1 shows no one-tap dispenser\n");
            return 1;
        }
        tap->waterSpawner->particleCount = particles;
        AddTank(engine->FindByPath("GameplayNormal"));

        // A finger on the tap's handle (screen pixel (540, 235) from the top).
        auto& input = *engine->GetSystem<InputSystem>();
        input.FingerDown(0, {540.0f, 1920.0f - 235.0f});
        int poured = 0;
        for (int i = 0; i < 120 * 60 && (poured = LiveDrops(*engine)) < particles; ++i) {
            engine->Frame();
        }
        if (poured < particles) {
            std::fprintf(stderr, "bench frame: only %d drops after a minute of pouring\n", poured);
            return 1;
        }
        engine->RunFrames(int(settle * 120));

        std::vector<double> ms, msNoStep;
        ms.reserve(size_t(frames));
        msNoStep.reserve(size_t(frames));
        uint64_t drawnBefore = engine->GetSystem<RenderSystem>()->framesDrawn();
        const uint64_t laidOutBefore = engine->GetSystem<UISystem>()->layoutStats().elementsLaidOut;
        const uint64_t allocationsBefore = g_allocations.load();
        Upload upload;
        for (int i = 0; i < frames; ++i) {
            const double fixedBefore = engine->time().fixedTime;
            auto start = std::chrono::steady_clock::now();
            engine->Frame();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (engine->time().fixedTime == fixedBefore) msNoStep.push_back(ms.back());
            upload.Add(engine->GetSystem<RenderSystem>()->liquidSurface());
        }
        const double allocationsPerFrame = double(g_allocations.load() - allocationsBefore) / double(frames);
        const double laidOutPerFrame =
            double(engine->GetSystem<UISystem>()->layoutStats().elementsLaidOut - laidOutBefore) /
            double(frames);
        uint64_t drawn = engine->GetSystem<RenderSystem>()->framesDrawn() - drawnBefore;
        int live = LiveDrops(*engine);
        if (!shot.empty() && !engine->GetSystem<RenderSystem>()->Capture(shot, 1, &error))
            std::fprintf(stderr, "bench frame: %s\n", error.c_str());
        input.FingerUp(0);
        if (drawn != uint64_t(frames)) {
            std::fprintf(stderr, "bench frame: %llu of %d timed frames were drawn\n",
                         (unsigned long long)drawn, frames);
            status = 1;
        }
        const double median = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);

        // Where the time goes, on standard error: the frame without drawing, the drawing alone,
        // and the drawing without the liquid.
        RenderSystem& render = *engine->GetSystem<RenderSystem>();
        auto timed = [&](const char* what, auto&& run) {
            std::vector<double> t;
            for (int i = 0; i < std::min(frames, 600); ++i) {
                auto start = std::chrono::steady_clock::now();
                run();
                t.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
            }
            std::fprintf(stderr, "%-28s median %7.3f ms  p99 %7.3f ms\n", what, Percentile(t, 0.5),
                         Percentile(t, 0.99));
        };
        std::fprintf(stderr, "%-28s %.2f per frame\n", "UI elements laid out", laidOutPerFrame);
        if (!msNoStep.empty())
            std::fprintf(stderr, "%-28s median %7.3f ms  p99 %7.3f ms\n", "frame without a physics step",
                         Percentile(msNoStep, 0.5), Percentile(msNoStep, 0.99));
        timed("drawing", [&] { render.Render(); });
        render.SetLiquidSource(nullptr);
        timed("drawing without the liquid", [&] { render.Render(); });
        render.SetLiquidSource(LiquidLayer::LiveDrops);
        render.SetDrawEveryFrame(false);
        std::vector<double> stepFrames, plainFrames;
        for (int i = 0; i < std::min(frames, 600); ++i) {
            const double fixedBefore = engine->time().fixedTime;
            auto start = std::chrono::steady_clock::now();
            engine->Frame();
            double t =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            (engine->time().fixedTime != fixedBefore ? stepFrames : plainFrames).push_back(t);
        }
        std::fprintf(stderr, "%-28s median %7.3f ms  p99 %7.3f ms\n", "undrawn frame, physics step",
                     Percentile(stepFrames, 0.5), Percentile(stepFrames, 0.99));
        std::fprintf(stderr, "%-28s median %7.3f ms  p99 %7.3f ms\n", "undrawn frame, no step",
                     Percentile(plainFrames, 0.5), Percentile(plainFrames, 0.99));
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(services.display->renderer(), &info);
        std::printf(
            "renderer %s particles %d frame_ms_median %.3f frame_ms_p99 %.3f budget_fraction_p99 "
            "%.3f\n",
            info.name ? info.name : "unknown", live, median, p99, p99 / kBudgetMs);
        std::printf("allocations_per_frame %.2f\n", allocationsPerFrame);
        upload.Print(g_window, nullptr);

        // The topping menu open over the full cup, the finger back on the tap.
        input.FingerDown(0, {540.0f, 1920.0f - 235.0f});
        if (!Press(*engine, 1, "buttonTopping", 1.0)) return 1;
        TimeScene(*engine, services.display->renderer(), frames, "item_menu");
        input.FingerUp(0);
        engine->Quit();
    }
    {
        // Recipe 6: both taps held until each has all its drops out, 30 toppings dropped in, then
        // the topping menu toggled every half second with both fingers still on the taps.
        LaunchOptions busy = options;
        busy.startRecipe = 6;
        auto engine = startEngine(busy);
        if (std::string contentError = content::LoadGameContent(); !contentError.empty()) {
            std::fprintf(stderr, "bench frame: %s\n", contentError.c_str());
            return 1;
        }
        content::RegisterBuildList();
        SceneManager::LoadScene(content::kHomeBuildIndex);
        engine->RunFrames(2);
        game::TapperController* taps = game::TapperController::Instance();
        game::Tapper* one = taps->TubeTwoTapOne.get();
        game::Tapper* two = taps->TubeTwoTapTwo.get();
        if (!one || !two || !one->gameObject()->activeInHierarchy()) {
            std::fprintf(stderr, "bench frame: recipe 6 shows no two-tap dispenser\n");
            return 1;
        }
        AddTank(engine->FindByPath("GameplayNormal"));
        glm::vec2 at[2];
        if (!ScreenPointOf(*engine, "TubeTwoTapOne", at[0]) || !ScreenPointOf(*engine, "TubeTwoTapTwo", at[1]))
            return 1;
        auto& input = *engine->GetSystem<InputSystem>();
        input.FingerDown(0, at[0]);
        input.FingerDown(1, at[1]);
        auto full = [](game::Tapper* t) {
            return t->waterSpawner && t->waterSpawner->liveCount() >= t->waterSpawner->particleCount;
        };
        for (int i = 0; i < 120 * 60 && !(full(one) && full(two)); ++i) engine->Frame();
        const std::vector<const game::ItemData*>& toppings =
            game::Catalogue::Shared().List(game::CatalogueLists::bobaToppings);
        if (toppings.empty()) {
            std::fprintf(stderr, "bench frame: no toppings in the catalogue\n");
            return 1;
        }
        for (int i = 0; i < 30; ++i) {
            game::Observer::Instance()->Notify(game::ItemTopic(game::ItemType::Topping),
                                               toppings[size_t(i) % toppings.size()]);
            engine->RunFrames(4);
        }
        engine->RunFrames(120);
        GameObject* toggle = engine->FindByPath("buttonTopping");
        Rect toggleRect;
        if (!toggle || !UI::ScreenRect(*toggle, toggleRect)) {
            std::fprintf(stderr, "bench frame: no 'buttonTopping' on screen to press\n");
            return 1;
        }
        TimeScene(*engine, services.display->renderer(), frames, "busiest", [&](int frame) {
            if (frame % 60 == 0) input.FingerDown(2, toggleRect.center());
            if (frame % 60 == 1) input.FingerUp(2);
        });
        if (!shot.empty()) {
            const std::string busiestShot = shot.substr(0, shot.rfind('.')) + "-busiest.png";
            if (!engine->GetSystem<RenderSystem>()->Capture(busiestShot, 1, &error))
                std::fprintf(stderr, "bench frame: %s\n", error.c_str());
        }
        input.FingerUp(0);
        input.FingerUp(1);
        engine->Quit();
    }
    {
        // A fresh start at the main menu (the first run's policy popup closed), then the recipe popup.
        LaunchOptions menuOptions = options;
        menuOptions.startMode.clear();
        menuOptions.startRecipe = -1;
        auto engine = startEngine(menuOptions);
        if (std::string contentError = content::LoadGameContent(); !contentError.empty()) {
            std::fprintf(stderr, "bench frame: %s\n", contentError.c_str());
            return 1;
        }
        content::RegisterBuildList();
        SceneManager::LoadScene(content::kHomeBuildIndex);
        engine->RunFrames(120);
        if (!Press(*engine, 0, "popPolicy/closeButtons_0", 1.0)) return 1;
        TimeScene(*engine, services.display->renderer(), frames, "menu");
        if (!Press(*engine, 0, "buttonPlay", 0.0)) return 1;
        // The play button may show an interstitial once it has loaded; the person closes it.
        for (int i = 0; i < 240; ++i) {
            if (sdk::Services* ads = sdk::Services::Find(); ads && ads->localMediation().screen().fullscreen)
                ads->localMediation().Close();
            engine->Frame();
        }
        TimeScene(*engine, services.display->renderer(), frames, "recipes");
        engine->Quit();
    }
    services.display.reset();
    SDL_Quit();
    return status;
}
