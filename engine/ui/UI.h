#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/ui/RectMath.h"

namespace sip {

class GameObject;
class Selectable;
class Transform;

// UI queries for game code and scripts, on the current engine's UISystem.
class UI {
  public:
    // UI elements under a screen point (pixels, origin bottom left), top-most first.
    static std::vector<GameObject*> Raycast(glm::vec2 screenPoint);
    // Whether the primary pointer (or a given point) is over any UI element that takes input. While
    // the pointer is pressed: whether its press was taken by the UI or by an overlay above it (a
    // test ad), so a press that began on a button stays off the world wherever it slides.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(glm::vec2 screenPoint);
    // The widget a press at a screen point (pixels, origin bottom left) would go to, if any.
    static Selectable* SelectableAt(glm::vec2 screenPoint);
    // The screen-pixel box (origin bottom left) of a UI element that is laid out and shown.
    static bool ScreenRect(const GameObject& element, Rect& out);
    // Its centre in script coordinates: pixels, origin top left.
    static bool ScreenCenterTopLeft(const GameObject& element, glm::vec2& out);

    // Scene-building shorthands: a root canvas (Canvas, CanvasScaler at the reference resolution
    // with this width/height match, RectTransform) in the active scene...
    static GameObject* CreateCanvas(const std::string& name, int sortingOrder = 0, float match = 0.0f);
    // ...and an element (GameObject with a RectTransform) under a parent.
    static GameObject* CreateElement(const std::string& name, Transform& parent);
};

}  // namespace sip
