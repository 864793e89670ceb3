#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/ScopedConnection.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UINodeState.h"
#include "engine/ui/UIRenderer.h"

namespace sip {

class Canvas;
class Component;
class GameObject;
class UILayoutInputs;
class RectTransform;
class Selectable;

// Lays out every canvas, turns touches and the mouse into presses, clicks and drags on UI
// elements, answers UI ray casts and draws the UI over the world through the RenderSystem's
// overlays (when the engine has one). Add it after the InputSystem.
//
// Each frame: layout and input at the start (before any component runs); after LateUpdate the layout
// again (tweens and game code have moved things) and the frame's drawing list. The layout keeps what
// it read (UILayoutInputs); a pass compares those reads and lays out again only the parts whose
// inputs differ, the whole UI when its shape changed (objects shown, hidden, added, removed,
// canvases, screen size), nothing when nothing changed. A press goes to the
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
    // Lays out again what changed since the last layout, if anything.
    void LayoutIfChanged();
    // Layout work so far: passes over the whole UI, and elements laid out by any pass.
    struct LayoutStats {
        uint64_t fullPasses = 0;
        uint64_t elementsLaidOut = 0;
    };
    const LayoutStats& layoutStats() const { return stats_; }
    // UI elements under a screen point (pixels, origin bottom left), top-most first.
    std::vector<GameObject*> Raycast(glm::vec2 screenPoint) const;
    // The widget a press at a screen point goes to: the nearest Selectable above the top-most hit.
    Selectable* SelectableAt(glm::vec2 screenPoint) const;
    // The screen-pixel box of a UI element that is laid out and shown, after a fresh layout.
    bool ScreenRect(const GameObject& element, Rect& out);

    // The UI as drawn this frame (built after LateUpdate, or now).
    const UIDrawList& BuildDrawList();
    const UIDrawList& drawList() const { return drawList_; }

  private:
    struct Node {
        Handle<GameObject> go;
        Handle<RectTransform> rt;  // unset on a node that is not shown
        UINodeState state;
        // What the node's visit was given, so that its part of the UI can be laid out alone.
        Rect parentRect;
        glm::mat3 parentMatrix{1.0f};
        UINodeState inherited;
        Handle<Canvas> canvas;   // on a canvas's own node
        uint32_t end = 0;        // one past the node's last descendant
        uint32_t inputsEnd = 0;  // its reads in inputs_ end here, and begin where the previous node's end
        bool shown = false;      // false: inactive or being destroyed, kept to notice it coming back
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
    void CollectCanvases(std::vector<Canvas*>& out) const;
    bool CanvasesChanged();
    void LayOutCanvas(Canvas& canvas, std::vector<Node>& out);
    void Visit(GameObject& go, const Rect& parentRect, const glm::mat3& parentMatrix, UINodeState state,
               std::vector<Node>& out);
    // The part of the UI under nodes_[i] again, in place; false when its shape changed.
    bool LayOutAgain(size_t i);
    static void PutInputs(const Node& node, UILayoutInputs& inputs);
    static void Record(std::vector<Node>& nodes, std::vector<uint32_t>& words);
    void ProcessPointers();
    void HandlePointer(int id, glm::vec2 position, Phase phase);

    std::vector<Node> nodes_;  // hierarchy order, canvases by sorting order
    std::vector<uint32_t> inputs_;
    std::vector<ObjectId> canvasIds_;
    glm::ivec2 screen_{-1, -1};
    bool laidOut_ = false;
    LayoutStats stats_;
    // Scratch, kept so that laying out allocates nothing once warm.
    std::vector<Node> building_;
    std::vector<uint32_t> buildingInputs_;
    std::vector<Canvas*> canvases_;
    std::map<int, Pointer> pointers_;
    UIDrawList drawList_;
    UIRenderer uiRenderer_;
    ScopedConnection overlay_;  // declared after what the overlay draws, so it ends first
    void* renderer_ = nullptr;  // the RenderSystem the overlay was added to
    void* input_ = nullptr;     // the InputSystem that offers fingers to inputTaker_
    std::shared_ptr<void> inputTaker_;
};

}  // namespace sip
