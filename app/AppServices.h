#pragma once
#include <memory>

#include "engine/input/SdlInputBackend.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Display.h"
#include "sdk/core/ServiceSettings.h"

namespace sip {
class Engine;
}

namespace app {

// Everything the app made for one run besides the engine, kept alive until the engine is gone.
struct AppServices {
    std::unique_ptr<sip::Display> display;  // opened by the caller before AddAppSystems
    std::unique_ptr<sip::SdlInputBackend> inputBackend;
};

// The engine's systems of a game run, in frame order: input, physics, tweens, timers, audio,
// haptics, rendering of the world and the liquid, the UI and the outside services' stand-ins.
// Headless runs get no event pump, silent audio and recording haptics, and draw only on capture.
void AddAppSystems(sip::Engine& engine, AppServices& services, const sip::LaunchOptions& options,
                   const sdk::ServiceSettings& serviceSettings);

}  // namespace app
