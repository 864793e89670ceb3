#pragma once

namespace sip {
class GameObject;
class Transform;
}  // namespace sip

namespace content::ui {

struct ScreenLayout;

struct BobaPanelObjects {
    sip::GameObject* panel = nullptr;  // "panelGameplayNormal", inactive
    sip::GameObject* menuIngredients = nullptr;
    sip::GameObject* menuStraws = nullptr;
    sip::GameObject* menuCups = nullptr;
};

// The bubble-tea play screen: the toolbar ("buttonBack" at the top left; "buttonTopping",
// "buttonStraw", "buttonCup", "buttonPhoto" down the right edge), the topping menu down the left edge
// and the straw and cup menus along the bottom, above the banner; the photo's flash and note.
BobaPanelObjects BuildBobaPlayPanel(sip::Transform& safeArea, const ScreenLayout& layout);

}  // namespace content::ui
