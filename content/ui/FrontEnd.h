#pragma once

namespace sip {
class GameObject;
class Scene;
}  // namespace sip

namespace content::ui {

// What the home scene wires the shell's controllers to.
struct FrontEndObjects {
    sip::GameObject* panelMenu = nullptr;
    sip::GameObject* panelGameplayNormal = nullptr;
    sip::GameObject* panelGameplayJuice = nullptr;
    sip::GameObject* panelGameplayBuffet = nullptr;  // the third mode has no content
};

// The game's UI: "UICanvas" (menu and play panels inside "SafeArea") and "PopupCanvas" (the three
// popups), then the objects of UIManager, UIPopupController and UIGameplayScrollViewsController with
// their fields set. Every panel and popup starts hidden; opening the menu is GameManager's first step.
FrontEndObjects BuildFrontEnd(sip::Scene& scene);

}  // namespace content::ui
