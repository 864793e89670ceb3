#pragma once

namespace sip {
class GameObject;
class Transform;
}  // namespace sip

namespace content::ui {

struct ScreenLayout;

// The main menu ("panelMenu", inactive): the title, the three mode buttons ("buttonPlay",
// "buttonFruitJuice", "buttonBuffet") and the settings row ("buttonSound", "buttonVibration",
// "buttonLanguage" on their round buttons), all above the medium rectangle; with the objects of
// UIMenuController and UISettingsController. `safeArea` is the canvas element fitted to the safe area.
sip::GameObject* BuildMenuPanel(sip::Transform& safeArea, const ScreenLayout& layout);

}  // namespace content::ui
