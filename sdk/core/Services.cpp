/*
 * Joins the local services to one queue, clock and network check, and drives them from the frame
 * callbacks. Update delivers due work and then advances the mediation; LateUpdate copies the
 * resulting ad state into onScreen_ and presents it. Touches are tested against that copy.
 */
#include "sdk/core/Services.h"

#include "engine/automation/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Network.h"
#include "engine/platform/Screen.h"
#include "sdk/ads/AdLayout.h"
#include "sdk/ads/AdsCommands.h"

namespace sdk {

double Services::Now() {
    sip::Engine* engine = sip::Engine::Current();
    return engine ? engine->clock().Now() : 0.0;
}

// The launch number, fetch latency and mediation options are not taken from either source and keep
// their defaults unless the caller sets them.
ServicesConfig ServicesConfig::From(const sip::LaunchOptions& launch, const ServiceSettings& settings) {
    ServicesConfig config;
    config.dataDir = launch.dataDir;
    config.remoteValues = launch.remoteConfig;
    config.analyticsDependency = settings.analyticsDependency;
    config.attributionDevKey = settings.attributionDevKey;
    config.ads = settings.ads;
    return config;
}

// Members are built in declaration order, so queue_ exists before the services that receive a
// reference to it.
Services::Services(ServicesConfig config)
    : ads_(config.ads),
      analytics_(queue_, &Services::Now, config.analyticsDependency),
      remoteConfig_(
          queue_, &Services::Now, [this] { return networkReachable(); }, std::move(config.remoteValues),
          config.remoteFetchLatency),
      attribution_(&Services::Now),
      mediation_(
          queue_, &Services::Now, [this] { return networkReachable(); }, config.mediation) {
    if (!config.dataDir.empty()) {
        analytics_.OpenFile(config.dataDir + "/analytics.jsonl", config.launch);
        attribution_.OpenFile(config.dataDir + "/attribution.jsonl", config.launch);
    }
    attribution_.Start(config.attributionDevKey);
    // The engine that runs the stand-ins shows their ads in its state dump.
    sip::StateDump::Contribute("ads", [](nlohmann::json& dump) {
        // Looks the services up on each dump instead of capturing this, so the callback holds no
        // pointer to an object that may be gone.
        if (Services* services = Find()) dump["ads"] = AdsDumpSection(services->localMediation());
    });
    ConnectInput();
}

void Services::ConnectInput() {
    sip::InputSystem* input = sip::InputSystem::Current();
    // Makes repeated calls harmless: a taker is added once per input system. BeginFrame calls this
    // again to catch a system that appears later or is replaced.
    if (!input || input == input_) return;
    input_ = input;
    inputTaker_ = input->AddTaker(sip::InputLayer::Overlay, [this](glm::vec2 p) { return AdCovers(p); });
}

Services::~Services() {
    // Queued work can hold pointers to the services, so it is dropped before the members are
    // destroyed.
    queue_.Clear();
}

bool Services::networkReachable() const {
    return networkProbe_ ? networkProbe_() : sip::Network::IsReachable();
}

Services* Services::Find() {
    sip::Engine* engine = sip::Engine::Current();
    return engine ? engine->GetSystem<Services>() : nullptr;
}

bool Services::AdCovers(glm::vec2 screenPoint) const {
    AdLayout layout = AdLayout::For(onScreen_, {float(sip::Screen::width()), float(sip::Screen::height())},
                                    sip::Screen::safeArea());
    return AdLayout::Covers(onScreen_, layout, screenPoint);
}

void Services::BeginFrame() {
    ConnectInput();
}

void Services::Update() {
    queue_.Deliver(Now());
    // Ticks after delivery, so the mediation sees the effects of this frame's callbacks.
    if (sip::Engine* engine = sip::Engine::Current()) mediation_.Tick(engine->time().unscaledDeltaTime);
}

void Services::LateUpdate() {
    // Copied even without a presenter, because AdCovers reads it.
    onScreen_ = mediation_.screen();
    if (presenter_) presenter_->Present(onScreen_);
}

}  // namespace sdk
