/*
 * Computes a UI element's rectangle from its parent's rectangle, anchors, pivot and size delta,
 * and converts points between its own space and the screen. The anchored position isn't stored: it
 * is the Transform's local position minus a reference point that depends on anchors, pivot and
 * parent. Methods that keep it therefore read it before changing those and write it back after,
 * then refresh rect_.
 */
#include "engine/ui/RectTransform.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

namespace sip {

// With anchors 0 and 1 and a pivot of 0.25, this is a quarter of the way across the parent; with
// equal anchors the pivot has no effect.
glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    glm::vec2 lo = parent.min() + parent.size() * anchorMin_;
    glm::vec2 hi = parent.min() + parent.size() * anchorMax_;
    return lo + (hi - lo) * pivot_;
}

glm::vec2 RectTransform::SizeIn(const Rect& parent) const {
    return parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectTransform::UpdateRect(const Rect& parent) {
    glm::vec2 size = SizeIn(parent);
    // The pivot is the origin: a size of 100x50 with a centred pivot starts at (-50, -25).
    rect_ = RectFromPositionSize(-pivot_ * size, size);
}

glm::vec2 RectTransform::anchoredPosition() const {
    glm::vec3 p = transform().localPosition();
    return glm::vec2(p.x, p.y) - AnchorReference(parentRect_);
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    glm::vec2 p = AnchorReference(parentRect_) + position;
    transform().SetLocalPosition({p.x, p.y, transform().localPosition().z});
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    glm::vec2 keep = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(keep);
    UpdateRect(parentRect_);
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    glm::vec2 keep = anchoredPosition();
    pivot_ = pivot;
    SetAnchoredPosition(keep);
    UpdateRect(parentRect_);
}

void RectTransform::SetSize(glm::vec2 size) {
    sizeDelta_ = size - parentRect_.size() * (anchorMax_ - anchorMin_);
    UpdateRect(parentRect_);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = size;
    SetAnchoredPosition(position);
    UpdateRect(parentRect_);
}

void RectTransform::Stretch(float left, float right, float top, float bottom) {
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = {-(left + right), -(top + bottom)};
    // Left 10 and right 30 in a width of 400 give a size of 360, with the centre moved by -10.
    SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
    UpdateRect(parentRect_);
}

void RectTransform::FitToSafeArea() {
    glm::vec4 safe = Screen::safeArea();
    glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (screen.x <= 0 || screen.y <= 0) return;
    // Pixels become fractions of the screen: a safe area starting 100 up on a height of 2000 gives
    // an anchor of 0.05.
    anchorMin_ = glm::vec2(safe.x, safe.y) / screen;
    anchorMax_ = glm::vec2(safe.x + safe.z, safe.y + safe.w) / screen;
    sizeDelta_ = {0.0f, 0.0f};
    SetAnchoredPosition({0.0f, 0.0f});
    UpdateRect(parentRect_);
}

void RectTransform::Fit(const Rect& parentRect) {
    if (!(parentRect == parentRect_)) {
        glm::vec2 keep = anchoredPosition();
        parentRect_ = parentRect;
        SetAnchoredPosition(keep);
    }
    // Needed even when the parent is the same, because SetSizeDelta doesn't refresh rect_.
    UpdateRect(parentRect_);
}

void RectTransform::PlaceInLayout(const Rect& parentRect, const Rect& place) {
    parentRect_ = parentRect;
    // Solves SizeIn for the delta, so measuring against the same parent again gives the place's
    // size whatever the anchors.
    sizeDelta_ = place.size() - parentRect.size() * (anchorMax_ - anchorMin_);
    glm::vec2 p = place.min() + place.size() * pivot_;
    glm::vec3 now = transform().localPosition();
    if (now.x != p.x || now.y != p.y) transform().SetLocalPosition({p.x, p.y, now.z});
    UpdateRect(parentRect_);
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    glm::vec3 p = screen_ * glm::vec3(local, 1.0f);
    return {p.x, p.y};
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
    float det = glm::determinant(screen_);
    if (det == 0.0f) return false;  // scaled to nothing
    glm::vec3 p = glm::inverse(screen_) * glm::vec3(screen, 1.0f);
    local = {p.x, p.y};
    return true;
}

Rect RectTransform::screenBounds() const {
    glm::vec2 lo = rect_.min(), hi = rect_.max();
    // Rotation can make any corner an extreme, so all four are needed: a 100x100 square turned 45
    // degrees at scale 1 gets a box about 141 wide.
    glm::vec2 c[4] = {LocalToScreen(lo), LocalToScreen({hi.x, lo.y}), LocalToScreen(hi),
                      LocalToScreen({lo.x, hi.y})};
    glm::vec2 a = c[0], b = c[0];
    for (auto& p : c) {
        a = glm::min(a, p);
        b = glm::max(b, p);
    }
    return RectFromMinMax(a, b);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    // Testing in local space follows a rotated element's real outline, which screenBounds would
    // overstate. `local` is read only if the conversion succeeded.
    return ScreenToLocal(screen, local) && rect_.Contains(local);
}

}  // namespace sip
