/*
 * Answers what lies under a screen point or where an element sits, and builds basic UI objects.
 * Queries ask UISystem::Current() on each call and keep nothing, so without a system they give an
 * empty list, null or false. The Create functions don't need one.
 */
#include "engine/ui/UI.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace sip {

std::vector<GameObject*> UI::Raycast(glm::vec2 p) {
    UISystem* ui = UISystem::Current();
    return ui ? ui->Raycast(p) : std::vector<GameObject*>{};
}

bool UI::IsPointerOverUI() {
    // A press belongs to whoever took it when it went down, even once its button has closed.
    InputSystem* in = InputSystem::Current();
    // The release still counts as part of the press, so code acting on button-up gets the same
    // answer as during the hold. Otherwise the current mouse position decides.
    if (in && (in->buttonHeld(0) || in->buttonUp(0))) return in->pointerLayer() != InputLayer::World;
    return IsPointerOverUI(Input::mousePosition());
}

bool UI::IsPointerOverUI(glm::vec2 p) {
    return !Raycast(p).empty();
}

Selectable* UI::SelectableAt(glm::vec2 screenPoint) {
    UISystem* ui = UISystem::Current();
    return ui ? ui->SelectableAt(screenPoint) : nullptr;
}

bool UI::ScreenRect(const GameObject& element, Rect& out) {
    UISystem* ui = UISystem::Current();
    return ui && ui->ScreenRect(element, out);
}

bool UI::ScreenCenterTopLeft(const GameObject& element, glm::vec2& out) {
    Rect r;
    if (!ScreenRect(element, r)) return false;
    glm::vec2 c = r.center();
    // Only y flips: on a screen 1080 pixels high, a centre at y 200 becomes 880. When the lookup
    // fails, `out` is left untouched.
    out = {c.x, static_cast<float>(Screen::height()) - c.y};
    return true;
}

GameObject* UI::CreateCanvas(const std::string& name, int sortingOrder, float match) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    go->AddComponent<CanvasScaler>()->match = match;
    return go;
}

GameObject* UI::CreateElement(const std::string& name, Transform& parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

}  // namespace sip
