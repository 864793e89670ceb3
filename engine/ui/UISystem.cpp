#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnabledComponents.h"
#include "engine/core/Engine.h"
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
#include "engine/ui/UIRenderer.h"

namespace sip {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

glm::mat3 LocalMatrix(const Transform& t) {
    glm::vec3 p = t.localPosition(), s = t.localScale();
    float c = std::cos(t.localRotation() * kDegToRad), n = std::sin(t.localRotation() * kDegToRad);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, n * s.x, 0.0f);
    m[1] = glm::vec3(-n * s.y, c * s.y, 0.0f);
    m[2] = glm::vec3(p.x, p.y, 1.0f);
    return m;
}

bool HasCanvasAbove(const GameObject& go) {
    for (Transform* t = go.transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return true;
    return false;
}

bool IsRaycastTarget(const GameObject& go) {
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) return true;
    return false;
}

}  // namespace

UISystem* UISystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<UISystem>() : nullptr;
}

UISystem::UISystem() {
    ConnectInput();
}
UISystem::~UISystem() = default;

void UISystem::ConnectInput() {
    InputSystem* input = InputSystem::Current();
    if (!input || input == input_) return;
    input_ = input;
    // Asked before this frame's layout has run, so it lays out first: the finger lands on what is
    // on screen now.
    inputTaker_ = input->AddTaker(InputLayer::UI, [this](glm::vec2 p) {
        Layout();
        return !Raycast(p).empty();
    });
}

void UISystem::ConnectRenderer() {
    RenderSystem* render = RenderSystem::Current();
    if (!render || render == renderer_) return;
    renderer_ = render;
    overlay_ = render->AddOverlay(kOverlayOrder, [this](Painter& p) { UIRenderer::Draw(p, drawList_); });
}

// ---- layout -----------------------------------------------------------------------------------

void UISystem::Layout() {
    nodes_.clear();
    Engine* engine = Engine::Current();
    if (!engine) return;
    std::vector<Canvas*> canvases;
    for (Canvas* c : EnabledComponents<Canvas>::Of(*engine).InHierarchyOrder(*engine))
        if (!HasCanvasAbove(*c->gameObject())) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    for (Canvas* canvas : canvases) {
        auto* scaler = canvas->gameObject()->GetComponent<CanvasScaler>();
        float factor = scaler && scaler->enabled() ? scaler->ScaleFactorFor(screen) : 1.0f;
        glm::vec2 size = screen / factor;
        canvas->SetLayout(factor, size);
        // Canvas space: origin at the screen's centre, one unit = `factor` pixels.
        glm::mat3 m(1.0f);
        m[0][0] = factor;
        m[1][1] = factor;
        m[2] = glm::vec3(screen * 0.5f, 1.0f);
        Rect rect = Rect::Centered({0.0f, 0.0f}, size);
        GameObject& go = *canvas->gameObject();
        UINodeState state;
        for (UIGroup* g : go.GetComponents<UIGroup>())
            if (g->enabled()) {
                state.alpha *= g->alpha;
                state.interactable = state.interactable && g->interactable;
                state.blocksInput = state.blocksInput && g->blocksInput;
            }
        auto* rt = go.GetComponent<RectTransform>();
        if (rt) {
            rt->PlaceInLayout(rect, rect);
            rt->SetScreenMatrix(m);
        }
        nodes_.push_back({&go, rt, state});
        if (rt)
            for (auto& c : go.components())
                if (auto* d = dynamic_cast<UILayoutDriver*>(c.get()); d && c->enabled())
                    d->ArrangeChildren(*rt);
        for (Transform* child : std::vector<Transform*>(go.transform().children()))
            Visit(*child->gameObject(), rt ? rt->rect() : rect, m, state);
    }
}

void UISystem::Visit(GameObject& go, const Rect& parentRect, const glm::mat3& parentMatrix,
                     UINodeState state) {
    if (!go.activeInHierarchy() || go.destroyPending()) return;
    for (UIGroup* g : go.GetComponents<UIGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) {
            state.alpha = g->alpha;
            state.interactable = g->interactable;
            state.blocksInput = g->blocksInput;
        } else {
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksInput = state.blocksInput && g->blocksInput;
        }
    }
    auto* rt = go.GetComponent<RectTransform>();
    Rect rect;
    if (rt) {
        rt->Fit(parentRect);
        rect = rt->rect();
    } else {
        // A plain object inside the UI groups its children over the parent's rectangle.
        glm::vec3 p = go.transform().localPosition();
        rect = RectFromPositionSize(parentRect.min() - glm::vec2(p.x, p.y), parentRect.size());
    }
    glm::mat3 m = parentMatrix * LocalMatrix(go.transform());
    if (rt) rt->SetScreenMatrix(m);
    nodes_.push_back({&go, rt, state});

    if (rt) {
        for (auto& c : go.components())
            if (auto* d = dynamic_cast<UILayoutDriver*>(c.get()); d && c->enabled()) d->ArrangeChildren(*rt);
        rect = rt->rect();  // a driver may have resized it
    }
    UINodeState childState = state;
    if (auto* mask = go.GetComponent<RectMask>(); mask && mask->enabled() && rt) {
        Rect bounds = rt->screenBounds();
        childState.clip = state.clipped ? IntersectRects(state.clip, bounds) : bounds;
        childState.clipped = true;
    }
    for (Transform* child : std::vector<Transform*>(go.transform().children()))
        Visit(*child->gameObject(), rect, m, childState);
}

// ---- queries ----------------------------------------------------------------------------------

std::vector<GameObject*> UISystem::Raycast(glm::vec2 p) const {
    std::vector<GameObject*> hits;
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        GameObject* go = it->go.get();
        RectTransform* rt = it->rt.get();
        if (!go || !rt || !it->state.blocksInput || !go->activeInHierarchy()) continue;
        if (it->state.clipped && !it->state.clip.Contains(p)) continue;
        if (!IsRaycastTarget(*go) || !rt->ContainsScreenPoint(p)) continue;
        hits.push_back(go);
    }
    return hits;
}

bool UISystem::ScreenRect(const GameObject& element, Rect& out) {
    Layout();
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

Selectable* UISystem::SelectableAt(glm::vec2 p) const {
    auto hits = Raycast(p);
    if (hits.empty()) return nullptr;
    for (Transform* t = &hits.front()->transform(); t; t = t->parent()) {
        if (auto* s = t->gameObject()->GetComponent<Selectable>(); s && s->enabled()) return s;
        if (t->gameObject()->GetComponent<Canvas>() && !HasCanvasAbove(*t->gameObject())) break;
    }
    return nullptr;
}

// ---- input ------------------------------------------------------------------------------------

void UISystem::BeginFrame() {
    ConnectInput();
    Layout();
    ProcessPointers();
}

void UISystem::ProcessPointers() {
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    // Only the fingers the UI took: one that landed on the scene or an ad never presses a button.
    const auto& touches = input->touchesOf(InputLayer::UI);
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
        if (pointers_.count(id)) HandlePointer(id, position, Phase::Canceled);
        Pointer p;
        p.pressPosition = p.last = position;
        auto hits = Raycast(position);
        if (!hits.empty()) {
            p.press = SelectableAt(position);
            for (Transform* t = &hits.front()->transform(); t; t = t->parent()) {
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
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    PointerEvent e{id, position, p.pressPosition, position - p.last};

    if (phase == Phase::Held && !p.dragging && glm::length(position - p.pressPosition) > dragThreshold) {
        for (auto& h : p.dragCandidates) {
            Component* c = h.get();
            auto* d = dynamic_cast<UIDragHandler*>(c);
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
            p.press.reset();
            // The first drag step covers the whole way from the press.
            e.delta = position - p.pressPosition;
            if (auto* d = dynamic_cast<UIDragHandler*>(p.drag.get())) {
                d->OnBeginDrag(e);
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
        if (auto* d = dynamic_cast<UIDragHandler*>(done.drag.get())) d->OnEndDrag(e);
        return;
    }
    if (Selectable* s = done.press.get()) {
        s->SetPressed(false);
        s->OnPointerUp(e);
        if (phase == Phase::Ended && done.press.get() && SelectableAt(position) == done.press.get() &&
            done.press->IsInteractable())
            done.press->OnClick(e);
    }
}

// ---- drawing ----------------------------------------------------------------------------------

void UISystem::LateUpdate() {
    Layout();
    for (auto& n : nodes_)
        if (GameObject* go = n.go.get())
            for (Selectable* s : go->GetComponents<Selectable>()) s->UpdateLook();
    BuildDrawList();
    ConnectRenderer();
}

const UIDrawList& UISystem::BuildDrawList() {
    UIDrawList& list = drawList_;
    list.Clear();
    for (auto& n : nodes_) {
        GameObject* go = n.go.get();
        RectTransform* rt = n.rt.get();
        if (!go || !rt || !go->activeInHierarchy() || n.state.alpha <= 0.0f) continue;
        for (Graphic* g : go->GetComponents<Graphic>())
            if (g->enabled()) g->Draw(*rt, n.state, list);
    }
    return list;
}

}  // namespace sip
