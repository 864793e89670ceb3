/*
 * Creates three controllers in the given scene and marks each one to outlive it; the ads
 * controller also takes its settings from the services.
 */
#include "content/scenes/ServiceObjects.h"

#include "content/kit/SceneKit.h"
#include "game/ads/MAX_Manager.h"
#include "game/analytics/HandleAppsflyer.h"
#include "game/analytics/HandleFireBase.h"
#include "sdk/core/Services.h"

namespace content {

void AddServiceObjects(sip::Scene& scene) {
    auto* ads = AddObject<game::MAX_Manager>(scene, "AdsManager");
    ads->keepAcrossScenes = true;
    // When no Services instance is found, the manager simply keeps the values it was created with.
    if (sdk::Services* services = sdk::Services::Find()) ads->ApplySettings(services->adSettings());
    auto* analytics = AddObject<game::HandleFireBase>(scene, "HandleFireBase");
    analytics->keepAcrossScenes = true;
    auto* attribution = AddObject<game::HandleAppsflyer>(scene, "HandleAppsflyer");
    attribution->keepAcrossScenes = true;
}

}  // namespace content
