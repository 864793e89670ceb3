#pragma once
#include <glm/mat3x3.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/ScopedConnection.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UINodeState.h"

namespace sip {

class Component;
class GameObject;
class RectTransform;
class Selectable;

// Lays out every canvas, turns touches and the mouse into presses, clicks and drags on UI
// elements, answers UI ray casts and draws the UI over the world through the RenderSystem's
// overlays (when the engine has one). Add it after the InputSystem.
//
// Each frame: layout and input at the start (before any component runs); after LateUpdate a
// second layout (tweens and game code have moved things) and the frame's drawing list. A press goes to the
// top-most element that takes input (a Graphic with raycastTarget, not inside a group that lets input
// through) and from there to the nearest Selectable above it; a click is a press and a release on the same
// Selectable without a drag in between. Fingers are pointers 0, 1, ...; the mouse is pointer -1 and counts
// only while no finger is down. The UI takes a finger (from the InputSystem) that lands on an element
// that takes input, and sees only the fingers it took.
class UISystem final : public EngineSystem {
  public:
    static UISystem* Current();

    // Movement in screen pixels after which a press becomes a drag.
    float dragThreshold = 12.0f;

    // Where the UI sits among the renderer's overlays.
    static constexpr int kOverlayOrder = 0;

    UISystem();
    ~UISystem() override;

    void BeginFrame() override;
    void LateUpdate() override;

    // Recomputes every rectangle and screen matrix now.
    void Layout();
    // UI elements under a screen point (pixels, origin bottom left), top-most first.
    std::vector<GameObject*> Raycast(glm::vec2 screenPoint) const;
    // The screen-pixel box of a UI element that is laid out and shown, after a fresh layout.
    bool ScreenRect(const GameObject& element, Rect& out);

    // The UI as drawn this frame (built after LateUpdate, or now).
    const UIDrawList& BuildDrawList();
    const UIDrawList& drawList() const { return drawList_; }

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

    void ConnectRenderer();
    void ConnectInput();
    void Visit(GameObject& go, const Rect& parentRect, const glm::mat3& parentMatrix, UINodeState state);
    void ProcessPointers();
    void HandlePointer(int id, glm::vec2 position, Phase phase);
    Selectable* SelectableAt(glm::vec2 screenPoint) const;

    std::vector<Node> nodes_;
    std::map<int, Pointer> pointers_;
    UIDrawList drawList_;
    ScopedConnection overlay_;  // declared after what the overlay draws, so it ends first
    void* renderer_ = nullptr;  // the RenderSystem the overlay was added to
    void* input_ = nullptr;     // the InputSystem that offers fingers to inputTaker_
    std::shared_ptr<void> inputTaker_;
};

}  // namespace sip
