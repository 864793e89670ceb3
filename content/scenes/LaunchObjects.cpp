#include "content/scenes/LaunchObjects.h"

#include "content/GameContent.h"
#include "content/kit/SceneKit.h"
#include "content/scenes/ServiceObjects.h"
#include "content/ui/ScreenLayout.h"
#include "content/ui/Texts.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoleCover.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "game/ads/AdsManager.h"
#include "game/core/KeepAcrossScenes.h"
#include "game/data/DataManager.h"
#include "game/data/StoreFailureNote.h"
#include "game/loading/InternetHandler.h"
#include "game/loading/NetworkUtils.h"
#include "game/loading/TransitionUI.h"
#include "game/ui/AdaptiveUiScaler.h"

namespace content {
namespace {

using namespace content::ui;

// Wide enough that at the open scale the hole's circle holds the whole screen, corners included.
constexpr float kIrisHoleSize = 120.0f;

sip::GameObject* LaunchCanvas(const char* name, int order) {
    sip::GameObject* canvas = sip::UI::CreateCanvas(name, order, ScreenLayout::Current().match);
    canvas->AddComponent<game::AdaptiveUiScaler>();
    return canvas;
}

void AddTransition() {
    sip::GameObject* canvasObject = LaunchCanvas("TransitionUI", kTransitionCanvasOrder);
    auto* canvas = canvasObject->GetComponent<sip::Canvas>();
    canvas->SetEnabled(false);
    sip::GameObject* mask = Element("mask", canvasObject->transform(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                    {kIrisHoleSize, kIrisHoleSize});
    auto* iris = mask->AddComponent<sip::HoleCover>();
    iris->color = colors::Hex(0x3a2418);
    // While it shows, nothing under it takes a finger.
    iris->raycastTarget = true;
    mask->transform().SetLocalScale(glm::vec3(game::TransitionUI::kOpenScale));
    auto* transition = canvasObject->AddComponent<game::TransitionUI>();
    transition->keepAcrossScenes = true;
    transition->mask = mask;
    transition->canvas = canvas;
}

// The cover is the watchdog's first child: a full-screen card that takes every finger, one friendly
// line, and a button to the network settings where this desktop has a program for them.
void AddOfflineCover() {
    sip::GameObject* canvasObject = LaunchCanvas("InternetHandler", kOfflineCanvasOrder);
    sip::GameObject* cover = Cover("internetNotAvailableCanvas", canvasObject->transform());
    Picture(cover, "", colors::Hex(0xfff4ec));
    sip::GameObject* card =
        Element("card", cover->transform(), {0.5f, 0.5f}, {0.0f, 60.0f}, {860.0f, 560.0f});
    Picture(card, "card_cream");
    Label(Element("message", card->transform(), {0.5f, 0.5f}, {0.0f, 90.0f}, {740.0f, 260.0f}),
          &Texts::offlineMessage, 52.0f, colors::Ink);
    if (game::NetworkUtils::CanOpenSettings()) {
        sip::GameObject* settings = Element("buttonNetworkSettings", card->transform(), {0.5f, 0.5f},
                                            {0.0f, -140.0f}, {560.0f, 150.0f});
        AnimatedButton(settings, "button_wide_mint")->onClick.AddListener([] {
            game::NetworkUtils::OpenSettings();
        });
        Label(Element("label", settings->transform(), {0.5f, 0.5f}, {0.0f, 6.0f}, {520.0f, 120.0f}),
              &Texts::offlineSettings, 48.0f, colors::White);
    }
    // Online until the first poll says otherwise.
    cover->SetActive(false);
    canvasObject->AddComponent<game::InternetHandler>();
}

// A pill at the top, over everything and taking no finger: progress is not being saved.
void AddStoreFailureNote() {
    sip::GameObject* canvasObject = LaunchCanvas("StoreFailureNote", kStoreNoteCanvasOrder);
    sip::GameObject* pill =
        Element("note", canvasObject->transform(), {0.5f, 1.0f}, {0.0f, -160.0f}, {900.0f, 150.0f});
    Picture(pill, "pill_note")->raycastTarget = false;
    Label(Element("message", pill->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {840.0f, 120.0f}),
          &Texts::storeNotSaved, 40.0f, colors::White);
    canvasObject->AddComponent<game::StoreFailureNote>()->note = pill;
}

}  // namespace

bool LaunchObjectsExist() {
    return sip::Engine::Get().FindObjectOfType<game::AdsManager>(true) != nullptr;
}

void AddLaunchObjects(sip::Scene& scene) {
    // Listening before the first save, which the saved state's first initialisation makes.
    AddStoreFailureNote();
    // The saved state first: the menu's first opening depends on its first initialisation.
    auto* dm = AddObject<game::DataManager>(scene, "DataManager");
    dm->gameObject()->AddComponent<game::KeepAcrossScenes>();
    FillDataManager(*dm);
    AddServiceObjects(scene);
    AddTransition();
    AddOfflineCover();
}

}  // namespace content
