/*
 * Keeps a current page index and a content offset, and moves the offset by drags, wheel turns,
 * toggles or calls, coming to rest at minus the index times the page width. Page changes pass
 * through SetCurrent, which updates the toggles before telling listeners; GoToPage then starts a
 * glide or jumps. Update advances the glide in unscaled time, and ArrangeChildren turns the offset
 * into positions. Pages and PageToggles refill shared buffers, so a result must not be used after
 * a method that calls them again.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>
#include <glm/matrix.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Easing.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILayoutInputs.h"

namespace sip {

// Inactive pages count too and keep their slot; children waiting to be destroyed are skipped.
const std::vector<GameObject*>& PageView::Pages() const {
    std::vector<GameObject*>& out = pages_.get();
    out.clear();
    if (RectTransform* c = content.get())
        for (Transform* t : c->transform().children())
            if (!t->gameObject()->destroyPending()) out.push_back(t->gameObject());
    return out;
}

int PageView::pageCount() const {
    return static_cast<int>(Pages().size());
}

GameObject* PageView::GetPage(int index) const {
    const auto& pages = Pages();
    return index >= 0 && index < static_cast<int>(pages.size()) ? pages[index] : nullptr;
}

GameObject* PageView::AddPage(const GameObject& pageTemplate, int index) {
    RectTransform* c = content.get();
    if (!c) return nullptr;
    int count = pageCount();
    index = std::clamp(index, 0, count);
    GameObject* page = Engine::Get().Instantiate(pageTemplate, &c->transform());
    page->SetActive(true);
    page->transform().SetSiblingIndex(static_cast<size_t>(index));
    // Keep showing the page that was on screen.
    if (count > 0 && index <= current_) SetCurrent(current_ + 1);
    // Jumping to the shifted index moves the offset by one page width, so inserting at 1 while
    // page 2 shows leaves the same page, now 3, in view without a glide.
    GoToPage(current_, false);
    return page;
}

void PageView::RemovePage(int index) {
    GameObject* page = GetPage(index);
    if (!page) return;
    Engine::Get().DestroyImmediate(page);
    int count = pageCount();
    // Removing page 2 of 0..2 while it is current leaves `next` at 2, clamped to 1 below. Removing
    // a current page that has a successor keeps the index, so the successor takes its place and
    // onPageChanged stays silent.
    int next = index < current_ ? current_ - 1 : current_;
    SetCurrent(std::clamp(next, 0, std::max(0, count - 1)));
    GoToPage(current_, false);
}

void PageView::RemoveAllPages() {
    while (pageCount() > 0) RemovePage(pageCount() - 1);
}

float PageView::PageWidth() const {
    auto* view = gameObject()->GetComponent<RectTransform>();
    return view ? view->rect().w : 0.0f;
}

void PageView::SetCurrent(int index) {
    if (index == current_) return;
    current_ = index;
    SyncToggles();
    onPageChanged.Invoke(current_);
}

void PageView::OnWheel(glm::vec2 notches) {
    if (dragging_) return;
    // Only the sign counts: {0, -3} gives 3 but turns one page. During a glide current_ is already
    // the destination, so another call goes one further.
    const float towardsNext = notches.x - notches.y;
    if (towardsNext != 0.0f) GoToPage(current_ + (towardsNext > 0.0f ? 1 : -1));
}

void PageView::GoToPage(int index, bool animate) {
    int count = pageCount();
    index = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    SetCurrent(index);
    float target = -static_cast<float>(index) * PageWidth();
    // A zero duration must not start a glide, since Update divides by it.
    if (animate && snapDuration > 0.0f) {
        snapping_ = true;
        snapFrom_ = scroll_;
        snapTo_ = target;
        snapTime_ = 0.0f;
    } else {
        snapping_ = false;
        scroll_ = target;
    }
    SyncToggles();
}

const std::vector<Toggle*>& PageView::PageToggles() const {
    std::vector<Toggle*>& out = toggles_.get();
    out.clear();
    if (GameObject* p = pagination.get())
        for (Transform* t : p->transform().children())
            if (!t->gameObject()->destroyPending())
                if (auto* toggle = t->gameObject()->GetComponent<Toggle>()) out.push_back(toggle);
    return out;
}

void PageView::SyncToggles() {
    const auto& toggles = PageToggles();
    // Recorded even when no toggle matches the page; Update compares both values to tell a change
    // made elsewhere from a tap on a toggle.
    syncedCount_ = static_cast<int>(toggles.size());
    syncedToggle_ = current_;
    if (current_ < 0 || current_ >= static_cast<int>(toggles.size())) return;
    for (size_t i = 0; i < toggles.size(); ++i) {
        bool on = static_cast<int>(i) == current_;
        // With a group, turning the current one on turns the others off.
        if (on || !toggles[i]->group()) toggles[i]->SetIsOn(on);
    }
}

bool PageView::WantsDrag(glm::vec2 m) const {
    return std::abs(m.x) >= std::abs(m.y);
}

void PageView::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    // The offset stays where the glide had got to, so the content can be caught midway.
    snapping_ = false;
    dragStartScroll_ = scroll_;
    dragVelocity_ = 0.0f;
}

void PageView::OnDrag(const PointerEvent& e) {
    auto* view = gameObject()->GetComponent<RectTransform>();
    float dx = e.delta.x;
    if (view) {
        // The delta is in screen pixels; the inverse without translation brings it into the view's
        // units, so 10 pixels at scale 2 move 5 units.
        glm::mat2 linear(view->screenMatrix());
        if (glm::determinant(linear) != 0.0f) dx = (glm::inverse(linear) * e.delta).x;
    }
    // Past the first and the last page the content follows at half speed.
    float width = PageWidth();
    float lo = -static_cast<float>(std::max(0, pageCount() - 1)) * width;
    bool outside = (scroll_ > 0.0f && dx > 0.0f) || (scroll_ < lo && dx < 0.0f);
    scroll_ += outside ? dx * 0.5f : dx;
    float dt = Time::unscaledDeltaTime();
    // Goes halfway towards the newest speed each time: a steady 1000 from rest gives 500, 750,
    // 875. A frame of zero length is skipped to avoid dividing by it.
    if (dt > 0.0f) dragVelocity_ = dragVelocity_ * 0.5f + (dx / dt) * 0.5f;
}

void PageView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
    float width = PageWidth();
    int target = current_;
    if (width > 0.0f) {
        float moved = scroll_ - dragStartScroll_;  // negative: towards later pages
        // With a width of 400 and a threshold of 0.2, more than 80 units turns the page; however
        // long the drag, it turns one page only.
        bool far = std::abs(moved) > swipeThreshold * width;
        // The signs must agree, so a quick pull back at the end doesn't count as a flick.
        bool flick =
            std::abs(dragVelocity_) > flickSpeed && std::signbit(dragVelocity_) == std::signbit(moved);
        if (far || flick) target += moved < 0.0f ? 1 : -1;
    }
    GoToPage(target, true);
}

void PageView::Update() {
    const auto& toggles = PageToggles();
    if (static_cast<int>(toggles.size()) != syncedCount_ || syncedToggle_ != current_) {
        // New or removed toggles (or a new page) take the current page's state, whatever they were.
        SyncToggles();
    } else {
        // A toggle turned on by a tap leads to its page.
        for (size_t i = 0; i < toggles.size(); ++i)
            if (toggles[i]->isOn() && static_cast<int>(i) != current_) {
                // GoToPage refills the toggle list this loop walks, so the loop must end right
                // after it.
                GoToPage(static_cast<int>(i), true);
                break;
            }
    }

    if (!snapping_) return;
    snapTime_ += Time::unscaledDeltaTime();
    float t = std::min(1.0f, snapTime_ / snapDuration);
    scroll_ = snapFrom_ + (snapTo_ - snapFrom_) * Ease(Easing::OutCubic, t);
    if (t >= 1.0f) snapping_ = false;
}

void PageView::ArrangeChildren(RectTransform& self) {
    RectTransform* c = content.get();
    if (!c || c->transform().parent() != &self.transform()) return;
    const Rect& view = self.rect();
    float width = view.w;
    const auto& pages = Pages();
    // Not moving: stay exactly on the current page, also after the viewport changed size.
    if (!dragging_ && !snapping_) scroll_ = -static_cast<float>(current_) * width;
    glm::vec2 contentSize{width * static_cast<float>(pages.size()), view.h};
    c->PlaceInLayout(view, RectFromPositionSize({view.x + scroll_, view.y}, contentSize));
    // Read after placing the content, as the pages are laid out from its new rectangle: at width
    // 400 and page 2, scroll_ rests at -800 and the page sits 800 in, flush with the view.
    const Rect& inner = c->rect();
    for (size_t i = 0; i < pages.size(); ++i) {
        auto* rt = pages[i]->GetComponent<RectTransform>();
        if (!rt) continue;
        rt->PlaceInLayout(
            inner, RectFromPositionSize({inner.x + width * static_cast<float>(i), inner.y}, {width, view.h}));
    }
}

void PageView::PutLayoutInputs(UILayoutInputs& in) const {
    in.Put(current_);
    in.Put(scroll_);
    in.Put(dragging_);
    in.Put(snapping_);
    RectTransform* c = content.get();
    in.Put(c ? c->id() : ObjectId{});
    if (!c) return;
    // ArrangeChildren does nothing for content under another parent, so this test is an input as
    // well.
    in.Put(c->transform().parent() == &transform());
    // The content and the pages take the places this view gives them.
    in.Put(c->anchorMin());
    in.Put(c->anchorMax());
    in.Put(c->pivot());
    in.Put(c->sizeDelta());
    in.Put(c->transform().localPosition());
    for (GameObject* page : Pages()) {
        in.Put(page->id());
        auto* rt = page->GetComponent<RectTransform>();
        in.Put(rt ? rt->id() : ObjectId{});
        if (!rt) continue;
        in.Put(rt->anchorMin());
        in.Put(rt->anchorMax());
        in.Put(rt->pivot());
        in.Put(rt->sizeDelta());
        in.Put(page->transform().localPosition());
    }
}

}  // namespace sip
