// The photo's cost to the frames around it, on the bubble-tea play screen, headless (the software
// renderer), frames paced at 60 Hz as a display would:
//   photo inline frame_ms_max <m>                       (the picture encoded and written in its frame)
//   photo worker frame_ms_max <m> frame_ms_median <m> frames_over_16.7ms <n> saved_ms_median <s>
// Each of --photos photos is taken through the camera button; frames are timed from the tap until
// its outcome has arrived and for half a second after. The inline line takes the same photos the
// way a frame would have to without the writer's thread: the capture, the PNG and the file inside
// the frame. Run on one core (scripts/bench photo), the worker's thread shares it with the frames.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AppServices.h"
#include "content/BuildList.h"
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RandomSeeds.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Network.h"
#include "engine/render/CaptureWriter.h"
#include "engine/render/RenderSystem.h"
#include "game/boba/UIGameplayButtonsController.h"
#include "sdk/core/Services.h"

using namespace sip;
using Wall = std::chrono::steady_clock;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

double Ms(Wall::time_point from) {
    return std::chrono::duration<double, std::milli>(Wall::now() - from).count();
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(std::ceil(q * double(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

// One frame, timed, then the rest of its 60 Hz slot slept away (where the writer's thread runs).
double PacedFrame(Engine& engine, const std::function<void()>& inFrame = {}) {
    auto start = Wall::now();
    engine.Frame();
    if (inFrame) inFrame();
    double ms = Ms(start);
    if (ms < kFrameMs) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(kFrameMs - ms));
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"bench photo: the frames around a photo"};
    int photos = 8;
    cli.add_option("--photos", photos, "photos taken each way")->check(CLI::Range(1, 1000));
    CLI11_PARSE(cli, argc, argv);

    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_Init(0);
    Log::SetStderr(false);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sip-bench-photo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    LaunchOptions options;
    options.headless = true;
    options.seed = 1;
    options.startMode = "boba";
    options.startRecipe = 1;
    options.dataDir = dir.string();
    sdk::ServiceSettings serviceSettings;
    std::string error;
    if (!sdk::ServiceSettings::Load(content::ContentDir() + "/settings/services.json", serviceSettings, error)) {
        std::fprintf(stderr, "bench photo: %s\n", error.c_str());
        return 1;
    }
    app::AppServices services;
    DisplayOptions displayOptions;
    displayOptions.headless = true;
    services.display = Display::Open(displayOptions, error);
    if (!services.display) {
        std::fprintf(stderr, "bench photo: %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    {
        auto engine = std::make_unique<Engine>(std::make_unique<SimulatedClock>(1.0 / 60.0));
        LaunchOptions::Set(options);
        Network::SetOverride(true);
        engine->prefs().Open("");
        RandomSeeds::SeedAll(1);
        app::AddAppSystems(*engine, services, options, serviceSettings);
        RenderSystem& render = *engine->GetSystem<RenderSystem>();
        render.SetDrawEveryFrame(true);
        CaptureWriter& writer = *engine->GetSystem<CaptureWriter>();
        writer.SetDelivery(CaptureWriter::Delivery::WhenDone);  // as in a window
        std::string contentError = content::LoadGameContent();
        if (!contentError.empty()) {
            std::fprintf(stderr, "bench photo: %s\n", contentError.c_str());
            return 1;
        }
        content::RegisterBuildList();
        SceneManager::LoadScene(content::kHomeBuildIndex);
        engine->RunFrames(120);
        auto buttons = engine->FindObjectsOfType<game::UIGameplayButtonsController>();
        if (buttons.empty()) {
            std::fprintf(stderr, "bench photo: no bubble-tea toolbar\n");
            return 1;
        }
        game::UIGameplayButtonsController& toolbar = *buttons.front();

        // Inline: the frame that takes the photo also encodes and writes it.
        std::vector<double> inlineMs;
        for (int i = 0; i < photos; ++i) {
            for (int f = 0; f < 30; ++f) PacedFrame(*engine);
            const std::string path = (dir / ("inline_" + std::to_string(i) + ".png")).string();
            inlineMs.push_back(PacedFrame(*engine, [&] {
                if (!render.Capture(path, 1, &error)) std::fprintf(stderr, "bench photo: %s\n", error.c_str());
            }));
        }

        // The writer's thread: the tap's frame copies the pixels, the outcome arrives frames later.
        std::vector<double> frameMs, savedMs;
        for (int i = 0; i < photos; ++i) {
            for (int f = 0; f < 30; ++f) PacedFrame(*engine);
            auto tap = Wall::now();
            toolbar.OnbuttonPhotoClickHandler();
            frameMs.push_back(PacedFrame(*engine));
            int after = -1;
            for (int f = 0; f < 60 * 20 && after < 30; ++f) {
                frameMs.push_back(PacedFrame(*engine));
                if (after >= 0) {
                    ++after;
                } else if (writer.pending() == 0) {
                    savedMs.push_back(Ms(tap));
                    after = 0;
                }
            }
            if (after < 0) {
                std::fprintf(stderr, "bench photo: photo %d not written after 20 s\n", i);
                status = 1;
            }
        }
        const auto over = std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > kFrameMs; });
        std::printf("photo inline frame_ms_max %.2f frame_ms_median %.2f\n",
                    *std::max_element(inlineMs.begin(), inlineMs.end()), Percentile(inlineMs, 0.5));
        std::printf("photo worker frame_ms_max %.2f frame_ms_median %.2f frames_over_16.7ms %lld saved_ms_median %.1f\n",
                    *std::max_element(frameMs.begin(), frameMs.end()), Percentile(frameMs, 0.5), (long long)over,
                    Percentile(savedMs, 0.5));
        size_t written = 0;
        for (auto& e : std::filesystem::directory_iterator(dir / "photos")) written += e.path().extension() == ".png";
        if (written != size_t(photos)) {
            std::fprintf(stderr, "bench photo: %zu photos written of %d\n", written, photos);
            status = 1;
        }
    }
    std::filesystem::remove_all(dir);
    SDL_Quit();
    return status;
}
