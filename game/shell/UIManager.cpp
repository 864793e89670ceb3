/*
 * Switches the menu and play panels and pairs each change of the menu with a change of ads.
 * Opening the menu either shows its ads at once or sets menuAdsWaiting_, which Update checks every
 * frame until no Loading object is found. OpenMenuPanel clears that flag on every call before
 * deciding anew, so closing the menu also cancels a pending request.
 */
#include "game/shell/UIManager.h"

#include "game/ads/AdsManager.h"
#include "engine/core/Engine.h"
#include "game/data/DataManager.h"
#include "game/loading/Loading.h"
#include "game/shell/BackgroundController.h"
#include "game/shell/UIPopupController.h"

namespace game {
namespace {

bool LoadingScreenShown() {
    return !sip::Engine::Get().FindObjectsOfType<Loading>().empty();
}

}  // namespace

void UIManager::ShowMenuAds() {
    // Cleared even when there is no AdsManager, so Update does not try again every frame.
    menuAdsWaiting_ = false;
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->ShowMREC();
        ads->HideBanner();
    }
}

void UIManager::Update() {
    if (menuAdsWaiting_ && !LoadingScreenShown()) ShowMenuAds();
}

void UIManager::OpenMenuPanel(bool state) {
    if (sip::GameObject* menu = panelMenu.get()) menu->SetActive(state);
    menuAdsWaiting_ = false;
    AdsManager* ads = AdsManager::Instance();
    if (state) {
        if (BackgroundController* bg = BackgroundController::Instance())
            bg->ChangeBackground(BackgroundType::Default);
        DataManager* data = DataManager::Instance();
        // Without a DataManager the opening counts as a first one: the policy popup opens, but
        // nothing is recorded.
        if (data && !data->isFirstSession()) {
            if (LoadingScreenShown())
                menuAdsWaiting_ = true;
            else
                ShowMenuAds();
            return;
        }
        // From here on the flag is off, so the next opening takes the ads branch above.
        if (data) data->SetIsFirstSession(false);
        if (UIPopupController* popups = UIPopupController::Instance()) popups->OpenPopup(PopupType::Policy);
    }
    if (ads) {
        ads->HideMREC();
        ads->ShowBanner();
    }
}

void UIManager::OpenGameplayPanel(Gamemode mode, bool state) {
    sip::GameObject* panel = nullptr;
    switch (mode) {
        case Gamemode::Normal:
            panel = panelGameplayNormal.get();
            break;
        case Gamemode::Juice:
            panel = panelGameplayJuice.get();
            break;
        case Gamemode::Buffet:
            panel = panelGameplayBuffet.get();
            break;
    }
    if (panel) panel->SetActive(state);
}

}  // namespace game
