#include "sdk/core/Services.h"

#include "engine/core/Engine.h"

namespace sdk {

double Services::Now() {
    sip::Engine* engine = sip::Engine::Current();
    return engine ? engine->clock().Now() : 0.0;
}

Services::Services(ServicesConfig config)
    : analytics_(queue_, &Services::Now, config.analyticsDependency),
      remoteConfig_(queue_, &Services::Now, [this] { return networkReachable(); }, std::move(config.remoteValues),
                    config.remoteFetchLatency),
      attribution_(&Services::Now),
      mediation_(queue_, &Services::Now, [this] { return networkReachable(); }, config.mediation) {
    if (!config.dataDir.empty()) {
        analytics_.OpenFile(config.dataDir + "/analytics.jsonl");
        attribution_.OpenFile(config.dataDir + "/attribution.jsonl");
    }
    attribution_.Start(config.attributionDevKey);
}

Services::~Services() { queue_.Clear(); }

Services* Services::Find() {
    sip::Engine* engine = sip::Engine::Current();
    return engine ? engine->GetSystem<Services>() : nullptr;
}

void Services::Update() {
    queue_.Deliver(Now());
    if (sip::Engine* engine = sip::Engine::Current()) mediation_.Tick(engine->time().unscaledDeltaTime);
}

void Services::LateUpdate() {
    if (presenter_) presenter_->Present(mediation_.screen());
}

}  // namespace sdk
