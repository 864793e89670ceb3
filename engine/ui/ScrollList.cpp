#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>
#include <glm/matrix.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEvent.h"

namespace sip {

glm::vec2 ScrollList::ScreenToViewport(glm::vec2 d) const {
    auto* view = gameObject()->GetComponent<RectTransform>();
    if (!view) return d;
    glm::mat2 linear(view->screenMatrix());
    if (glm::determinant(linear) == 0.0f) return {0.0f, 0.0f};
    return glm::inverse(linear) * d;
}

void ScrollList::Bounds(glm::vec2& lo, glm::vec2& hi) const {
    lo = hi = {0.0f, 0.0f};
    auto* view = gameObject()->GetComponent<RectTransform>();
    RectTransform* c = content.get();
    if (!view || !c) return;
    // Content edges in the viewport's space, with its local position as the movable part.
    glm::vec3 p = c->transform().localPosition();
    glm::vec2 cmin = glm::vec2(p.x, p.y) + c->rect().min() * glm::vec2(c->transform().localScale());
    glm::vec2 cmax = glm::vec2(p.x, p.y) + c->rect().max() * glm::vec2(c->transform().localScale());
    const Rect& v = view->rect();
    // The content's left edge may go from the viewport's left down to its right minus the width;
    // its top edge from the viewport's top up to its bottom plus the height.
    float width = cmax.x - cmin.x, height = cmax.y - cmin.y;
    float leftNow = cmin.x, topNow = cmax.y;
    float leftMin = std::min(v.x, v.max().x - width), leftMax = v.x;
    float topMin = v.max().y, topMax = std::max(v.max().y, v.y + height);
    lo = {leftMin - leftNow, topMin - topNow};
    hi = {leftMax - leftNow, topMax - topNow};
}

void ScrollList::MoveContent(glm::vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    glm::vec2 lo, hi;
    Bounds(lo, hi);
    glm::vec2 clamped = glm::clamp(delta, lo, hi);
    // Axes that do not scroll are left alone.
    if (!horizontal) clamped.x = 0.0f;
    if (!vertical) clamped.y = 0.0f;
    if (clamped.x != delta.x) velocity_.x = 0.0f;
    if (clamped.y != delta.y) velocity_.y = 0.0f;
    if (clamped == glm::vec2(0.0f)) return;
    glm::vec3 p = c->transform().localPosition();
    c->transform().SetLocalPosition({p.x + clamped.x, p.y + clamped.y, p.z});
}

void ScrollList::OnWheel(glm::vec2 notches) {
    if (dragging_) return;
    velocity_ = glm::vec2(0.0f);
    const float sideways = horizontal && !vertical ? notches.y - notches.x : -notches.x;
    MoveContent(glm::vec2(sideways, -notches.y) * wheelStep);
}

glm::vec2 ScrollList::normalizedPosition() const {
    glm::vec2 lo, hi;
    Bounds(lo, hi);
    glm::vec2 range = hi - lo;
    // hi is how far the content can still move right / up: 0 at the left end / the bottom.
    glm::vec2 out{0.0f, 1.0f};
    if (range.x > 0) out.x = hi.x / range.x;
    if (range.y > 0) out.y = hi.y / range.y;
    return glm::clamp(out, glm::vec2(0.0f), glm::vec2(1.0f));
}

void ScrollList::SetNormalizedPosition(glm::vec2 n) {
    glm::vec2 lo, hi;
    Bounds(lo, hi);
    n = glm::clamp(n, glm::vec2(0.0f), glm::vec2(1.0f));
    glm::vec2 current = normalizedPosition();
    glm::vec2 range = hi - lo;
    MoveContent({(current.x - n.x) * range.x, (current.y - n.y) * range.y});
}

bool ScrollList::WantsDrag(glm::vec2 m) const {
    if (horizontal && vertical) return true;
    return horizontal ? std::abs(m.x) >= std::abs(m.y) : std::abs(m.y) >= std::abs(m.x);
}

void ScrollList::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = {0.0f, 0.0f};
}

void ScrollList::OnDrag(const PointerEvent& e) {
    glm::vec2 d = ScreenToViewport(e.delta);
    MoveContent(d);
    float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f) velocity_ = glm::mix(velocity_, d / dt, 0.5f);
}

void ScrollList::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollList::LateUpdate() {
    if (dragging_) return;
    MoveContent({0.0f, 0.0f});  // content that shrank or moved is brought back within bounds
    if (!inertia) return;
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f || glm::length(velocity_) < 1.0f) {
        velocity_ = {0.0f, 0.0f};
        return;
    }
    velocity_ *= std::pow(decelerationRate, dt);
    MoveContent(velocity_ * dt);
}

}  // namespace sip
