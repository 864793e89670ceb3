#include "content/scenes/ServiceObjects.h"

#include "engine/core/GameObject.h"
#include "game/ads/MAX_Manager.h"
#include "game/analytics/HandleAppsflyer.h"
#include "game/analytics/HandleFireBase.h"
#include "sdk/core/Services.h"

namespace content {

void AddServiceObjects(sip::Scene& scene) {
    auto* ads = sip::GameObject::Create("AdsManager", &scene)->AddComponent<game::MAX_Manager>();
    ads->keepAcrossScenes = true;
    if (sdk::Services* services = sdk::Services::Find()) ads->ApplySettings(services->adSettings());
    auto* analytics = sip::GameObject::Create("HandleFireBase", &scene)->AddComponent<game::HandleFireBase>();
    analytics->keepAcrossScenes = true;
    auto* attribution =
        sip::GameObject::Create("HandleAppsflyer", &scene)->AddComponent<game::HandleAppsflyer>();
    attribution->keepAcrossScenes = true;
}

}  // namespace content
