#include "app/AppServices.h"

#include "content/PhysicsLayers.h"
#include "content/automation/GameAutomation.h"
#include "content/automation/LoadingState.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/AutomationDefaults.h"
#include "engine/automation/FrameTimes.h"
#include "engine/core/Engine.h"
#include "engine/core/StartupTrace.h"
#include "engine/haptics/DeviceHaptics.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/input/DeviceAcceleration.h"
#include "engine/input/InputOverlay.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/GameControllers.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/render/CaptureWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/timer/TimerSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "sdk/ads/TestAdOverlay.h"
#include "sdk/core/Services.h"

namespace app {

// ---- the engine's systems, in frame order -------------------------------------------------------
// BeginFrame hooks run in this order (SDL events before input), EndFrame hooks too (the script
// runner last, so it sees the finished frame). New systems (physics, tweens, timers, rendering,
// UI...) go here.
void AddAppSystems(sip::Engine& engine, AppServices& services, const sip::LaunchOptions& options,
                   const sdk::ServiceSettings& serviceSettings) {
    const bool headless = options.headless;
    // First, so a frame's time spans every other system's work.
    engine.AddSystem<sip::FrameTimes>();
    if (!headless) {
        auto& pump = engine.AddSystem<sip::SdlEventPump>();
        services.inputBackend = std::make_unique<sip::SdlInputBackend>();
        sip::Display* display = services.display.get();
        services.inputBackend->SetWindowToScreen(
            [display](glm::vec2 p) { return display->WindowToScreen(p); });
        services.inputBackend->SetWindowSize([display](Uint32) { return glm::vec2(display->windowSize()); });
        pump.AddListener([display, backend = services.inputBackend.get()](const SDL_Event& e) {
            display->HandleEvent(e);
            sip::GameControllers::Get().HandleEvent(e);
            backend->HandleEvent(e);
        });
    }

    auto& input = engine.AddSystem<sip::InputSystem>();
    if (!headless) input.SetAccelerationSource(std::make_unique<sip::DeviceAcceleration>());
    content::PhysicsLayers::Define(engine.AddSystem<sip::PhysicsWorld>(content::PhysicsLayers::Settings()));
    engine.AddSystem<sip::TweenManager>();
    engine.AddSystem<sip::TimerSystem>();

    engine.AddSystem<sip::AudioSystem>(headless ? sip::AudioSystem::Mode::Silent
                                                : sip::AudioSystem::Mode::Device);
    if (headless)
        engine.AddSystem<sip::HapticsSystem>(std::make_unique<sip::RecordingHaptics>());
    else
        engine.AddSystem<sip::HapticsSystem>(sip::MakeDeviceHaptics());

    auto& render = engine.AddSystem<sip::RenderSystem>(*services.display);
    // Headless frames are drawn when captured: the same picture, without drawing the frames nobody sees.
    // The start-up benchmark times a drawn first frame, headless too.
    render.SetDrawEveryFrame(!headless || sip::StartupTrace::on());
    // Every live drop of every emitter is drawn as one liquid, between the cups' back and front.
    render.SetLiquidSorting(0, 0);
    sip::InputOverlay::Install(render, options.showTouches);
    // Photos and captures are encoded and written off the frame; a headless run waits for each at
    // the next frame, so that it repeats exactly.
    engine.AddSystem<sip::CaptureWriter>(headless ? sip::CaptureWriter::Delivery::NextFrame
                                                  : sip::CaptureWriter::Delivery::WhenDone);
    // After the renderer, so the UI draws over the world.
    engine.AddSystem<sip::UISystem>();
    sip::AutomationDefaults::Install();
    content::ContributeGameState();
    content::ContributeLoadingState();

    // The outside services' stand-ins: their notifications arrive after the game's Update, and the
    // test ads are drawn above the UI.
    sdk::ServicesConfig servicesConfig = sdk::ServicesConfig::From(options, serviceSettings);
    // The launch number as the orchestrator will read it on its first frame.
    servicesConfig.launch = engine.prefs().GetInt(game::AdsManager::kOpenGameCountKey, 0);
    auto& outside = engine.AddSystem<sdk::Services>(std::move(servicesConfig));
    outside.SetAdPresenter(std::make_unique<sdk::TestAdOverlay>(outside.localMediation()));
}

}  // namespace app
