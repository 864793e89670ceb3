#pragma once
#include <functional>
#include <glm/mat3x3.hpp>
#include <map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UINodeState.h"

namespace sip {

class Component;
class GameObject;
class RectTransform;
class Selectable;

// Lays out every canvas, turns touches and the mouse into presses, clicks and drags on UI
// elements, answers UI ray casts and builds the frame's UI drawing. Add it after the InputSystem
// (and after the world's renderer, so the UI is drawn over the world).
//
// Each frame: layout and input at the start (before any component runs), layout again after
// LateUpdate, then the drawing. A press goes to the top-most element that takes input (a Graphic
// with raycastTarget, not inside a group that lets input through) and from there to the nearest
// Selectable above it; a click is a press and a release on the same Selectable without a drag in
// between. Fingers are pointers 0, 1, ...; the mouse is pointer -1 and counts only while no finger
// is down.
class UISystem final : public EngineSystem {
  public:
    static UISystem* Current();

    // Movement in screen pixels after which a press becomes a drag.
    float dragThreshold = 12.0f;

    void BeginFrame() override;
    void LateUpdate() override;
    void Render() override;

    // Recomputes every rectangle and screen matrix now.
    void Layout();
    // UI elements under a screen point (pixels, origin bottom left), top-most first.
    std::vector<GameObject*> Raycast(glm::vec2 screenPoint) const;
    // The screen-pixel box of a UI element that is laid out and shown, after a fresh layout.
    bool ScreenRect(const GameObject& element, Rect& out);

    // The UI as drawn this frame (built in Render, or on demand).
    const UIDrawList& BuildDrawList();
    const UIDrawList& drawList() const { return drawList_; }
    // Who draws the list (the renderer); without one the list is only built.
    using Drawer = std::function<void(const UIDrawList&)>;
    void SetDrawer(Drawer drawer) { drawer_ = std::move(drawer); }

  private:
    struct Node {
        Handle<GameObject> go;
        Handle<RectTransform> rt;
        UINodeState state;
    };
    struct Pointer {
        Handle<Selectable> press;
        std::vector<Handle<Component>> dragCandidates;  // nearest first
        Handle<Component> drag;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 last{0.0f};
        bool dragging = false;
    };
    enum class Phase { Began, Held, Ended, Canceled };

    void Visit(GameObject& go, const Rect& parentRect, const glm::mat3& parentMatrix, UINodeState state);
    void ProcessPointers();
    void HandlePointer(int id, glm::vec2 position, Phase phase);
    Selectable* SelectableAt(glm::vec2 screenPoint) const;

    std::vector<Node> nodes_;
    std::map<int, Pointer> pointers_;
    UIDrawList drawList_;
    Drawer drawer_;
};

}  // namespace sip
