#pragma once

namespace sip {
class Scene;
}

namespace content {

// The objects that talk to the outside services, each named after its controller: AdsManager (the
// mediation adapter, with the account key and ad unit identifiers of the service settings),
// HandleFireBase and HandleAppsflyer. All three survive scene loads, so the scene that holds them
// may be unloaded once the game has moved on (the loading scene).
void AddServiceObjects(sip::Scene& scene);

}  // namespace content
