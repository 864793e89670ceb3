#pragma once
#include "engine/core/GameObject.h"
#include "game/core/Singleton.h"
#include "game/shell/Gamemode.h"

namespace game {

// Owns the menu panel and one play panel per mode. Opening the menu shows the medium rectangle and
// hides the banner (on the very first opening after installation: the policy popup, and the banner
// stays); closing it does the opposite.
class UIManager : public Singleton<UIManager> {
    SIP_COMPONENT(UIManager)
  public:
    sip::Handle<sip::GameObject> panelMenu;
    sip::Handle<sip::GameObject> panelGameplayNormal;
    sip::Handle<sip::GameObject> panelGameplayJuice;
    sip::Handle<sip::GameObject> panelGameplayBuffet;

    void OpenMenuPanel(bool state);
    void OpenGameplayPanel(Gamemode mode, bool state);

    // The menu's medium rectangle waits until the loading screen has gone: shown over it, it would
    // cover the loading bar.
    void Update() override;
    bool menuAdsWaiting() const { return menuAdsWaiting_; }

  private:
    void ShowMenuAds();
    bool menuAdsWaiting_ = false;
};

}  // namespace game
