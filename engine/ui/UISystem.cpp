/*
 * Flattens the canvases' hierarchies into a list of nodes, then answers ray casts, pointer input
 * and drawing from it. A parent precedes its descendants, so walking forward paints back to front
 * and walking backward meets the top-most element first. A full layout also records the values
 * each node was computed from; later passes read them again and redo the subtrees that differ.
 * BeginFrame lays out before it handles pointers, so presses meet current rectangles; LateUpdate
 * lays out again and fills the drawing list that the overlay callback draws. Nodes hold handles,
 * checked on use, because game code may destroy objects between passes.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnabledComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/InsertionSort.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PageView.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIDragHandler.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/UILayoutDriver.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UIRenderer.h"

namespace sip {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Scales, then rotates, then moves; glm matrices are indexed by column, so m[2] is the
// translation. With scale (2, 1), a rotation of 90 degrees and position (5, 0), the point (1, 0)
// goes to (2, 0), then (0, 2), then (5, 2).
glm::mat3 LocalMatrix(const Transform& t) {
    glm::vec3 p = t.localPosition(), s = t.localScale();
    float c = std::cos(t.localRotation() * kDegToRad), n = std::sin(t.localRotation() * kDegToRad);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, n * s.x, 0.0f);
    m[1] = glm::vec3(-n * s.y, c * s.y, 0.0f);
    m[2] = glm::vec3(p.x, p.y, 1.0f);
    return m;
}

// The walk starts at the parent, so a canvas does not count as lying above itself.
bool HasCanvasAbove(const GameObject& go) {
    for (Transform* t = go.transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return true;
    return false;
}

bool IsRaycastTarget(const GameObject& go) {
    bool target = false;
    go.ForEachComponent<Graphic>(
        [&](const Graphic& g) { target = target || (g.enabled() && g.raycastTarget); });
    return target;
}

// The UI groups on `go` applied to what the groups above made of it.
void ApplyGroups(const GameObject& go, UINodeState& state) {
    // Groups apply in component order. Under an inherited alpha of 0.5, a group of 0.4 gives 0.2;
    // with ignoreParentGroups it gives 0.4 and also drops what earlier groups on the same object
    // did. The clip is left alone, so a mask above still cuts a group that ignores its parents.
    go.ForEachComponent<UIGroup>([&](const UIGroup& g) {
        if (!g.enabled()) return;
        if (g.ignoreParentGroups) {
            state.alpha = g.alpha;
            state.interactable = g.interactable;
            state.blocksInput = g.blocksInput;
        } else {
            state.alpha *= g.alpha;
            state.interactable = state.interactable && g.interactable;
            state.blocksInput = state.blocksInput && g.blocksInput;
        }
    });
}

void ArrangeChildren(GameObject& go, RectTransform& rt) {
    // Runs after the object's own rectangle is known and before its children are visited. A driver
    // may resize `rt` itself, so callers read its rectangle again afterwards.
    for (auto& c : go.components())
        if (auto* d = dynamic_cast<UILayoutDriver*>(c.get()); d && c->enabled()) d->ArrangeChildren(rt);
}

// Kinds of component whose values the layout reads.
enum class InputKind : uint32_t { Other, Rect, Group, Scaler, Canvas, Driver };

// PutInputs picks its static_casts by this answer, so a kind may be returned only for a component
// that really is of that type.
InputKind KindOf(const Component& c) {
    if (dynamic_cast<const RectTransform*>(&c)) return InputKind::Rect;
    if (dynamic_cast<const UIGroup*>(&c)) return InputKind::Group;
    if (dynamic_cast<const CanvasScaler*>(&c)) return InputKind::Scaler;
    if (dynamic_cast<const Canvas*>(&c)) return InputKind::Canvas;
    if (dynamic_cast<const UILayoutDriver*>(&c)) return InputKind::Driver;
    return InputKind::Other;
}

glm::ivec2 ScreenSize() {
    return {Screen::width(), Screen::height()};
}

}  // namespace

UISystem* UISystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<UISystem>() : nullptr;
}

UISystem::UISystem() {
    // BeginFrame tries again each frame, which covers an InputSystem that does not exist yet.
    ConnectInput();
}
UISystem::~UISystem() = default;

void UISystem::ConnectInput() {
    InputSystem* input = InputSystem::Current();
    // Called every frame: the same InputSystem must not get a second taker, while a new one is
    // connected.
    if (!input || input == input_) return;
    input_ = input;
    // Asked before this frame's layout has run, so it lays out first: the finger lands on what is
    // on screen now.
    inputTaker_ = input->AddTaker(InputLayer::UI, [this](glm::vec2 p) {
        LayoutIfChanged();
        return !Raycast(p).empty();
    });
}

void UISystem::ConnectRenderer() {
    RenderSystem* render = RenderSystem::Current();
    if (!render || render == renderer_) return;
    renderer_ = render;
    // The callback reads drawList_ when the renderer calls it, so it draws whatever BuildDrawList
    // left there last.
    overlay_ = render->AddOverlay(kOverlayOrder, [this](Painter& p) { uiRenderer_.Draw(p, drawList_); });
}

// ---- layout -----------------------------------------------------------------------------------

void UISystem::CollectCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (Canvas* c : EnabledComponents<Canvas>::Of(*engine).InHierarchyOrder(*engine))
        if (!HasCanvasAbove(*c->gameObject())) out.push_back(c);
    // Lower orders come first and so are drawn underneath; equal orders stay in hierarchy order.
    // Canvases A, B, C with orders 1, 0, 1 become B, A, C.
    InsertionSort(out, [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

// Compares ids rather than pointers, since a new canvas may get the address of a destroyed one.
// The order counts too: two canvases that trade places in the sorting fail the comparison.
bool UISystem::CanvasesChanged() {
    if (ScreenSize() != screen_) return true;
    CollectCanvases(canvases_);
    if (canvases_.size() != canvasIds_.size()) return true;
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (canvases_[i]->id() != canvasIds_[i]) return true;
    return false;
}

void UISystem::Layout() {
    ++stats_.fullPasses;
    CollectCanvases(canvases_);
    screen_ = ScreenSize();
    canvasIds_.clear();
    building_.clear();
    for (Canvas* c : canvases_) {
        canvasIds_.push_back(c->id());
        LayOutCanvas(*c, building_);
    }
    // Swapping rather than copying lets both vectors keep their storage for the next pass.
    nodes_.swap(building_);
    // Recorded after the layout, so values that the layout itself wrote are part of the record and
    // do not look like a change at the next check.
    Record(nodes_, inputs_);
    laidOut_ = true;
}

void UISystem::LayoutIfChanged() {
    if (!laidOut_ || CanvasesChanged()) {
        Layout();
        return;
    }
    UILayoutInputs check;
    size_t i = 0;
    // Parents come before children, so the first node that differs is the top of the part to redo.
    // If node 2 differs and its end is 4, nodes 2 and 3 are laid out again and the walk goes on at
    // 4.
    while (i < nodes_.size()) {
        check.StartChecking(inputs_, i == 0 ? 0 : nodes_[i - 1].inputsEnd);
        PutInputs(nodes_[i], check);
        // Equal words are not enough: a node that now reads fewer values could match the start of
        // its record, so the reading must also stop exactly where the record does.
        if (!check.changed() && check.position() == nodes_[i].inputsEnd) {
            ++i;
            continue;
        }
        if (!LayOutAgain(i)) {
            Layout();
            return;
        }
        i = nodes_[i].end;
    }
}

// Builds the subtree apart and writes to nodes_ after both size checks have passed, so `old` stays
// valid during the visit and a refusal leaves the list as it was.
bool UISystem::LayOutAgain(size_t i) {
    const Node& old = nodes_[i];
    const size_t count = old.end - i;
    const uint32_t inputsBegin = i == 0 ? 0 : nodes_[i - 1].inputsEnd;
    const uint32_t inputsEnd = nodes_[old.end - 1].inputsEnd;
    building_.clear();
    if (old.canvas) {
        LayOutCanvas(*old.canvas.get(), building_);
    } else if (GameObject* go = old.go.get()) {
        // The saved arguments are still right: the nodes above were compared earlier in the same
        // pass, and redone if they differed.
        Visit(*go, old.parentRect, old.parentMatrix, old.inherited, building_);
    } else {
        // The object is gone, so its parent's list of children needs a full pass.
        return false;
    }
    // Another number of nodes, or of words below, would shift everything stored behind this part
    // and spoil the later offsets.
    if (building_.size() != count) return false;
    Record(building_, buildingInputs_);
    if (buildingInputs_.size() != inputsEnd - inputsBegin) return false;
    for (size_t k = 0; k < count; ++k) {
        Node& n = nodes_[i + k];
        n = building_[k];
        // The part was built as if it began at 0. For i = 3, a built end of 3 becomes 6; with
        // inputsBegin = 40, a built inputsEnd of 12 becomes 52.
        n.end += static_cast<uint32_t>(i);
        n.inputsEnd += inputsBegin;
    }
    std::copy(buildingInputs_.begin(), buildingInputs_.end(), inputs_.begin() + inputsBegin);
    return true;
}

void UISystem::LayOutCanvas(Canvas& canvas, std::vector<Node>& out) {
    ++stats_.elementsLaidOut;
    glm::vec2 screen(ScreenSize());
    GameObject& go = *canvas.gameObject();
    auto* scaler = go.GetComponent<CanvasScaler>();
    float factor = scaler && scaler->enabled() ? scaler->ScaleFactorFor(screen) : 1.0f;
    // On a 1920 x 1080 screen a factor of 2 gives a canvas of 960 x 540 units. Its top right
    // corner (480, 270) then maps to 480 * 2 + 960 = 1920 and 270 * 2 + 540 = 1080 pixels.
    glm::vec2 size = screen / factor;
    canvas.SetLayout(factor, size);
    // Canvas space: origin at the screen's centre, one unit = `factor` pixels.
    glm::mat3 m(1.0f);
    m[0][0] = factor;
    m[1][1] = factor;
    m[2] = glm::vec3(screen * 0.5f, 1.0f);
    Rect rect = Rect::Centered({0.0f, 0.0f}, size);
    UINodeState state;
    // A canvas's own groups never ignore parents: there are none above it.
    go.ForEachComponent<UIGroup>([&](const UIGroup& g) {
        if (!g.enabled()) return;
        state.alpha *= g.alpha;
        state.interactable = state.interactable && g.interactable;
        state.blocksInput = state.blocksInput && g.blocksInput;
    });
    auto* rt = go.GetComponent<RectTransform>();
    if (rt) {
        // The canvas's rectangle comes from the screen, so it is passed as both arguments instead
        // of being fitted into a parent.
        rt->PlaceInLayout(rect, rect);
        rt->SetScreenMatrix(m);
    }
    // Kept as an index because the visits below append to `out`, which may move its elements and
    // leave `n` dangling.
    const size_t index = out.size();
    Node& n = out.emplace_back();
    n.go = &go;
    n.rt = rt;
    n.state = state;
    n.canvas = &canvas;
    n.shown = true;
    if (rt) ArrangeChildren(go, *rt);
    const Rect childRect = rt ? rt->rect() : rect;
    for (size_t k = 0; k < go.transform().childCount(); ++k)
        Visit(*go.transform().GetChild(k)->gameObject(), childRect, m, state, out);
    out[index].end = static_cast<uint32_t>(out.size());
}

// Appends the object and then its descendants, depth first. `state` is passed by value, so what
// groups and masks do to it reaches descendants and never siblings.
void UISystem::Visit(GameObject& go, const Rect& parentRect, const glm::mat3& parentMatrix, UINodeState state,
                     std::vector<Node>& out) {
    const size_t index = out.size();
    {
        Node& n = out.emplace_back();
        n.go = &go;
        n.parentRect = parentRect;
        n.parentMatrix = parentMatrix;
        // Saved before this object's own groups are applied, or a later redo would apply them
        // twice: 0.5 inherited with a group of 0.4 must give 0.2 again, not 0.08.
        n.inherited = state;
        // Makes the node a valid leaf in case the visit stops at the next check.
        n.end = static_cast<uint32_t>(index + 1);
    }
    // A hidden object keeps its node with `shown` false and `rt` unset, and its children get none.
    // When it shows again its recorded words differ; if it has children the node count differs
    // too, which leads to a full layout.
    if (!go.activeInHierarchy() || go.destroyPending()) return;
    ++stats_.elementsLaidOut;
    ApplyGroups(go, state);
    auto* rt = go.GetComponent<RectTransform>();
    Rect rect;
    if (rt) {
        rt->Fit(parentRect);
        rect = rt->rect();
    } else {
        // A plain object inside the UI groups its children over the parent's rectangle.
        glm::vec3 p = go.transform().localPosition();
        // The parent's rectangle expressed from this object's position: with a parent minimum of
        // (-100, -50) and the object at (30, 10), the minimum becomes (-130, -60).
        rect = RectFromPositionSize(parentRect.min() - glm::vec2(p.x, p.y), parentRect.size());
    }
    glm::mat3 m = parentMatrix * LocalMatrix(go.transform());
    if (rt) rt->SetScreenMatrix(m);
    {
        Node& n = out[index];
        n.rt = rt;
        // Includes this object's groups but not its mask, which applies from the children down.
        n.state = state;
        n.shown = true;
    }
    if (rt) {
        ArrangeChildren(go, *rt);
        rect = rt->rect();  // a driver may have resized it
    }
    UINodeState childState = state;
    if (auto* mask = go.GetComponent<RectMask>(); mask && mask->enabled() && rt) {
        // Needs the screen matrix set above. Nested masks can only narrow the clip: 0 to 100
        // outside and 60 to 160 inside leave 60 to 100.
        Rect bounds = rt->screenBounds();
        childState.clip = state.clipped ? IntersectRects(state.clip, bounds) : bounds;
        childState.clipped = true;
    }
    // Laying out never changes the hierarchy, so the children are walked in place.
    for (size_t k = 0; k < go.transform().childCount(); ++k)
        Visit(*go.transform().GetChild(k)->gameObject(), rect, m, childState, out);
    out[index].end = static_cast<uint32_t>(out.size());
}

// Words lie back to back in node order, so one end offset per node is enough. Nodes that put 20
// and then 4 words end at 20 and 24.
void UISystem::Record(std::vector<Node>& nodes, std::vector<uint32_t>& words) {
    words.clear();
    UILayoutInputs record;
    record.StartRecording(words);
    for (Node& n : nodes) {
        PutInputs(n, record);
        n.inputsEnd = static_cast<uint32_t>(words.size());
    }
}

// Serves both recording and checking, so the two read the same values in the same order. A
// property that affects layout but is not put here, or by a driver, can change without being
// noticed.
void UISystem::PutInputs(const Node& n, UILayoutInputs& in) {
    const GameObject* go = n.go.get();
    in.Put(go != nullptr);
    if (!go) return;
    in.Put(go->activeInHierarchy());
    in.Put(go->activeSelf());
    in.Put(go->destroyPending());
    if (!n.shown) return;  // what lies below a hidden object is read when it shows again
    const Transform& t = go->transform();
    in.Put(t.localPosition());
    in.Put(t.localRotation());
    in.Put(t.localScale());
    in.Put(static_cast<uint32_t>(t.childCount()));
    // The ids in order reveal a swapped or reordered child even when the count is the same.
    for (const Transform* c : t.children()) in.Put(c->gameObject()->id());
    in.Put(static_cast<uint32_t>(go->components().size()));
    for (const auto& c : go->components()) {
        // One difference is enough to have the node laid out again, so the remaining components
        // need no reading.
        if (in.changed()) return;
        in.Put(c->id());
        in.Put(c->enabled());
        switch (static_cast<InputKind>(in.Derived([&] { return static_cast<uint32_t>(KindOf(*c)); }))) {
            case InputKind::Rect: {
                const auto& r = static_cast<const RectTransform&>(*c);
                in.Put(r.anchorMin());
                in.Put(r.anchorMax());
                in.Put(r.pivot());
                in.Put(r.sizeDelta());
                break;
            }
            case InputKind::Group: {
                const auto& g = static_cast<const UIGroup&>(*c);
                in.Put(g.alpha);
                in.Put(g.interactable);
                in.Put(g.blocksInput);
                in.Put(g.ignoreParentGroups);
                break;
            }
            case InputKind::Scaler: {
                const auto& s = static_cast<const CanvasScaler&>(*c);
                in.Put(s.referenceResolution);
                in.Put(s.match);
                break;
            }
            case InputKind::Canvas:
                in.Put(static_cast<const Canvas&>(*c).sortingOrder);
                break;
            case InputKind::Driver:
                // A driver adds its own settings, as VerticalLayoutGroup does with its spacing.
                if (auto* d = dynamic_cast<const UILayoutDriver*>(c.get())) d->PutLayoutInputs(in);
                break;
            // Id and enabled state suffice here; a Graphic's Draw, for one, runs anew for each
            // drawing list.
            case InputKind::Other:
                break;
        }
    }
}

// ---- queries ----------------------------------------------------------------------------------

std::vector<GameObject*> UISystem::Raycast(glm::vec2 p) const {
    std::vector<GameObject*> hits;
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        GameObject* go = it->go.get();
        RectTransform* rt = it->rt.get();
        // Uses the last layout without refreshing it, so callers lay out first. The active check
        // is made live, for objects hidden since then. `interactable` is not asked: a disabled
        // widget still covers what lies beneath it.
        if (!go || !rt || !it->state.blocksInput || !go->activeInHierarchy()) continue;
        if (it->state.clipped && !it->state.clip.Contains(p)) continue;
        if (!IsRaycastTarget(*go) || !rt->ContainsScreenPoint(p)) continue;
        hits.push_back(go);
    }
    return hits;
}

// `out` is written only when the result is true.
bool UISystem::ScreenRect(const GameObject& element, Rect& out) {
    LayoutIfChanged();
    for (auto& n : nodes_)
        if (n.go.get() == &element) {
            RectTransform* rt = n.rt.get();
            if (!rt) return false;
            // Only what a mask lets show counts: a row scrolled out of its list is not on screen.
            Rect r = rt->screenBounds();
            if (n.state.clipped) r = IntersectRects(r, n.state.clip);
            if (r.w <= 0.0f || r.h <= 0.0f) return false;
            out = r;
            return true;
        }
    return false;
}

// Only the top-most hit counts: a plain image without a Selectable above it hides the button it
// covers.
Selectable* UISystem::SelectableAt(glm::vec2 p) const {
    auto hits = Raycast(p);
    if (hits.empty()) return nullptr;
    for (Transform* t = &hits.front()->transform(); t; t = t->parent()) {
        if (auto* s = t->gameObject()->GetComponent<Selectable>(); s && s->enabled()) return s;
        // The outermost canvas is examined itself before the walk stops; nested canvases are
        // passed through.
        if (t->gameObject()->GetComponent<Canvas>() && !HasCanvasAbove(*t->gameObject())) break;
    }
    return nullptr;
}

// ---- input ------------------------------------------------------------------------------------

void UISystem::BeginFrame() {
    ConnectInput();
    LayoutIfChanged();
    ProcessPointers();
}

void UISystem::ProcessPointers() {
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    // Only the fingers the UI took: one that landed on the scene or an ad never presses a button.
    const auto& touches = input->touchesOf(InputLayer::UI);
    // Read before the loop below, because an ended finger is erased there. Otherwise the mouse,
    // which follows finger 0, could act in the very frame that finger lifts.
    bool fingerTracked =
        std::any_of(pointers_.begin(), pointers_.end(), [](auto& kv) { return kv.first >= 0; });
    for (const Touch& t : touches) {
        Phase phase = t.phase == TouchPhase::Began      ? Phase::Began
                      : t.phase == TouchPhase::Ended    ? Phase::Ended
                      : t.phase == TouchPhase::Canceled ? Phase::Canceled
                                                        : Phase::Held;
        HandlePointer(t.fingerId, t.position, phase);
    }
    // Fingers that vanished without an end are let go.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool seen = it->first < 0 || std::any_of(touches.begin(), touches.end(),
                                                 [&](const Touch& t) { return t.fingerId == it->first; });
        it = seen ? std::next(it) : pointers_.erase(it);
    }
    // The wheel turns the list or pages under the mouse.
    if (glm::vec2 notches = input->wheel(); notches != glm::vec2(0.0f)) {
        auto hits = Raycast(Input::mousePosition());
        // The nearest enabled one wins, so a list inside a page scrolls before the page does; with
        // no hit the loop does not start.
        for (Transform* t = hits.empty() ? nullptr : &hits.front()->transform(); t; t = t->parent()) {
            if (auto* list = t->gameObject()->GetComponent<ScrollList>();
                list && list->isActiveAndEnabled()) {
                list->OnWheel(notches);
                break;
            }
            if (auto* pages = t->gameObject()->GetComponent<PageView>();
                pages && pages->isActiveAndEnabled()) {
                pages->OnWheel(notches);
                break;
            }
        }
    }
    // The mouse, while no finger is involved (the primary pointer follows finger 0 too).
    if (input->touches().empty() && !fingerTracked) {
        glm::vec2 p = Input::mousePosition();
        // A press that went to another layer never creates pointer -1, so sliding onto a button
        // with the mouse held down does nothing.
        if (Input::GetMouseButtonDown(0) && input->mouseLayer() == InputLayer::UI)
            HandlePointer(-1, p, Phase::Began);
        else if (pointers_.count(-1) && Input::GetMouseButton(0))
            HandlePointer(-1, p, Phase::Held);
        else if (pointers_.count(-1))
            HandlePointer(-1, p, Phase::Ended);
    }
}

void UISystem::HandlePointer(int id, glm::vec2 position, Phase phase) {
    if (phase == Phase::Began) {
        // A second start without an end first releases the old press, without a click.
        if (pointers_.count(id)) HandlePointer(id, position, Phase::Canceled);
        Pointer p;
        p.pressPosition = p.last = position;
        auto hits = Raycast(position);
        if (!hits.empty()) {
            p.press = SelectableAt(position);
            for (Transform* t = &hits.front()->transform(); t; t = t->parent()) {
                // Gathered from the hit upwards, whether or not they are enabled; that and
                // WantsDrag are asked once the pointer has moved far enough.
                for (auto& c : t->gameObject()->components())
                    if (dynamic_cast<UIDragHandler*>(c.get())) p.dragCandidates.emplace_back(c.get());
                if (t->gameObject()->GetComponent<Canvas>() && !HasCanvasAbove(*t->gameObject())) break;
            }
        }
        pointers_[id] = p;
        if (Selectable* s = p.press.get()) {
            PointerEvent e{id, position, position, {0.0f, 0.0f}};
            s->SetPressed(true);
            s->OnPointerDown(e);
        }
        return;
    }

    auto it = pointers_.find(id);
    // Nothing is tracked for a pointer whose start was not seen.
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    PointerEvent e{id, position, p.pressPosition, position - p.last};

    // The distance is measured from the press and must exceed the threshold. At 12, a move of (8,
    // 8) is about 11.3 and stays a press, while (9, 8) is about 12.04 and may drag. If no handler
    // wants it, the question is put again at each later Held.
    if (phase == Phase::Held && !p.dragging && glm::length(position - p.pressPosition) > dragThreshold) {
        for (auto& h : p.dragCandidates) {
            Component* c = h.get();
            auto* d = dynamic_cast<UIDragHandler*>(c);
            // The first handler to accept takes the drag, so an inner one can decline and leave it
            // to an outer one.
            if (c && d && c->isActiveAndEnabled() && d->WantsDrag(position - p.pressPosition)) {
                p.drag = c;
                break;
            }
        }
        if (p.drag) {
            p.dragging = true;
            if (Selectable* s = p.press.get()) {
                s->SetPressed(false);
                s->OnPointerUp(e);
            }
            // With the press gone, letting go after a drag cannot click.
            p.press.reset();
            // The first drag step covers the whole way from the press.
            e.delta = position - p.pressPosition;
            if (auto* d = dynamic_cast<UIDragHandler*>(p.drag.get())) {
                d->OnBeginDrag(e);
                // OnBeginDrag may destroy its own component; the handle is checked again before
                // `d` is used.
                if (p.drag) d->OnDrag(e);
            }
            p.last = position;
            return;
        }
    }
    if (phase == Phase::Held) {
        if (p.dragging && e.delta != glm::vec2(0.0f))
            if (auto* d = dynamic_cast<UIDragHandler*>(p.drag.get())) d->OnDrag(e);
        p.last = position;
        return;
    }

    // Ended or cancelled: the pointer is gone after this.
    Pointer done = p;
    pointers_.erase(it);
    if (done.dragging) {
        // A cancelled drag is ended in the same way as a finished one.
        if (auto* d = dynamic_cast<UIDragHandler*>(done.drag.get())) d->OnEndDrag(e);
        return;
    }
    if (Selectable* s = done.press.get()) {
        s->SetPressed(false);
        s->OnPointerUp(e);
        // The handle is read again because OnPointerUp may have destroyed the widget. A cancelled
        // pointer, or one released over something else, gets the release without the click.
        if (phase == Phase::Ended && done.press.get() && SelectableAt(position) == done.press.get() &&
            done.press->IsInteractable())
            done.press->OnClick(e);
    }
}

// ---- drawing ----------------------------------------------------------------------------------

void UISystem::LateUpdate() {
    LayoutIfChanged();
    for (auto& n : nodes_)
        if (GameObject* go = n.shown ? n.go.get() : nullptr)
            go->ForEachComponent<Selectable>([](Selectable& s) { s.UpdateLook(); });
    BuildDrawList();
    ConnectRenderer();
}

const UIDrawList& UISystem::BuildDrawList() {
    UIDrawList& list = drawList_;
    list.Clear();
    for (auto& n : nodes_) {
        GameObject* go = n.go.get();
        RectTransform* rt = n.rt.get();
        // Full transparency skips drawing but not ray casts, so an invisible element can still
        // take a press.
        if (!go || !rt || !go->activeInHierarchy() || n.state.alpha <= 0.0f) continue;
        // Remembers where this object's commands begin, so that SetSource can tie those its
        // graphics add to the object.
        const size_t first = list.commands().size();
        go->ForEachComponent<Graphic>([&](const Graphic& g) {
            if (g.enabled()) g.Draw(*rt, n.state, list);
        });
        list.SetSource(first, go);
    }
    return list;
}

}  // namespace sip
