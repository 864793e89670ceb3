/*
 * Sets up a simulated app launch that tests drive by stepping the harness. The constructor
 * prepares the ad services and the launch count, registers three scene builders and loads the
 * first; after that the game's own components move from scene to scene as the caller steps. Tests
 * watch progress through the accessors and the recorded build time of the home scene.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoleCover.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "game/ads/MAX_Manager.h"
#include "game/analytics/HandleAppsflyer.h"
#include "game/analytics/HandleFireBase.h"
#include "game/data/DataManager.h"
#include "game/loading/Idle.h"
#include "game/loading/Loading.h"
#include "game/loading/TransitionUI.h"
#include "sdk/core/Services.h"

// The iris on a canvas of its own, as the boot scene holds it.
inline game::TransitionUI* AddIris(bool keep) {
    sip::GameObject* canvas = sip::UI::CreateCanvas("TransitionUI", 200);
    canvas->GetComponent<sip::Canvas>()->SetEnabled(false);
    sip::GameObject* mask = sip::UI::CreateElement("mask", canvas->transform());
    mask->AddComponent<sip::HoleCover>();
    mask->transform().SetLocalScale(glm::vec3(game::TransitionUI::kOpenScale));
    auto* iris = canvas->AddComponent<game::TransitionUI>();
    iris->keepAcrossScenes = keep;
    iris->mask = mask;
    iris->canvas = canvas->GetComponent<sip::Canvas>();
    return iris;
}

// A launch through the three scenes of the build list on the simulated clock: the boot scene with
// the services' objects, the iris and Idle; the loading scene with its bar in a frame; a home
// scene that only notes when it was built.
struct BootWorld {
    explicit BootWorld(int earlierLaunches) {
        sdk::ServicesConfig config;
        // Ads load without simulated delay, so load time doesn't blur the frame-exact times the
        // tests compare.
        config.mediation.loadLatency = 0.0;
        services = &h.engine().AddSystem<sdk::Services>(config);
        services->SetNetworkProbe([] { return true; });
        // For 0 the key stays unset, as on a device where the game has never run.
        if (earlierLaunches > 0) h.engine().prefs().SetInt("OpenGameCount", earlierLaunches);
        // The build list is static and outlives a BootWorld. Tests build several in a row, and
        // older entries would still hold the this pointer of a destroyed one. For the same reason
        // a BootWorld must not be copied or moved once built.
        sip::SceneManager::ClearBuildList();
        sip::SceneManager::Register("Boot", [this](sip::Scene&) {
            auto* go = sip::GameObject::Create("Services");
            go->AddComponent<game::DataManager>();
            go->AddComponent<game::HandleFireBase>();
            go->AddComponent<game::HandleAppsflyer>();
            auto* ads = go->AddComponent<game::MAX_Manager>();
            ads->keepAcrossScenes = true;
            ads->maxSdkKey = std::string(86, 'Q');
            ads->interID = "inter-unit";
            ads->rewardedID = "rewarded-unit";
            ads->aoaID = "aoa-unit";
            ads->bannerID = "banner-unit";
            sip::Engine::Get().DontDestroyOnLoad(go);
            AddIris(true);
            sip::GameObject::Create("Idle")->AddComponent<game::Idle>();
        });
        sip::SceneManager::Register("Loading", [](sip::Scene&) {
            sip::GameObject* canvas = sip::UI::CreateCanvas("LoadingCanvas", 100);
            sip::GameObject* frame = sip::UI::CreateElement("barFrame", canvas->transform());
            // The bar needs the frame as its direct parent: LoadingTest reads the pop-in scale
            // from the bar's parent.
            auto* bar = sip::UI::CreateElement("fillbar", frame->transform())->AddComponent<sip::Image>();
            bar->type = sip::Image::Type::Filled;
            bar->SetFillAmount(0.0f);
            sip::GameObject::Create("Loading")->AddComponent<game::Loading>()->fillbar = bar;
        });
        sip::SceneManager::Register("Home", [this](sip::Scene&) { homeBuiltAt = sip::Time::time(); });
        // Index 0 is Boot, the first one registered, so the order of the Register calls matters.
        sip::SceneManager::LoadScene(0);
    }

    // Looked up afresh on each call and null while no Loading object exists, so callers check it
    // before use.
    game::Loading* loading() { return sip::Engine::Get().FindObjectOfType<game::Loading>(); }
    game::TransitionUI* iris() { return game::TransitionUI::Instance(); }
    sdk::LocalMediation& mediation() { return services->localMediation(); }

    sip::HeadlessHarness h;
    sdk::Services* services = nullptr;
    // Negative until the home scene is built; LoadingTest takes any value from 0 up as a real
    // time.
    double homeBuiltAt = -1.0;
};
