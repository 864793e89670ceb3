/*
 * Composes world values along the parent chain on request, without caching. Going up, a point is
 * scaled, rotated and then moved at each level; the inverse undoes this in the opposite order from
 * the root down. World setters convert to local values and use the local setters, which raise
 * version_ through Touch(). SetParent() leaves the relinking to the engine's object tree and then
 * works out local values against the new parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sip {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// With y pointing up, a positive angle turns counter-clockwise: (1, 0) by 90 degrees gives about
// (0, 1).
glm::vec2 Rotate(glm::vec2 v, float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// Descendants are counted up too, since their world values change although their own fields do
// not. The cost grows with the subtree.
void Transform::Touch() {
    ++version_;
    for (Transform* c : children_) c->Touch();
}

void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Touch();
}
void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    Touch();
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    glm::vec3 p = local * localScale_;
    glm::vec2 r = Rotate({p.x, p.y}, localRotation_);
    glm::vec3 inParent{r.x + localPosition_.x, r.y + localPosition_.y, p.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    glm::vec3 d = inParent - localPosition_;
    glm::vec2 r = Rotate({d.x, d.y}, -localRotation_);
    // An axis scaled to 0 cannot be undone, so it yields 0 instead of infinity. With scale 2, an
    // offset of 6 yields 3.
    auto safe = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    return {r.x * safe(localScale_.x), r.y * safe(localScale_.y), d.z * safe(localScale_.z)};
}

glm::vec3 Transform::TransformDirection(glm::vec3 local) const {
    glm::vec2 r = Rotate({local.x, local.y}, rotation());
    return {r.x, r.y, local.z};
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

float Transform::rotation() const {
    // Angles are summed without wrapping: 350 under a parent at 20 gives 370.
    return localRotation_ + (parent_ ? parent_->rotation() : 0.0f);
}

void Transform::SetRotation(float degrees) {
    SetLocalRotation(degrees - (parent_ ? parent_->rotation() : 0.0f));
}

glm::vec3 Transform::lossyScale() const {
    // Multiplies axis by axis and leaves rotation out: a child turned by 90 degrees under a parent
    // scaled (2, 1, 1) still reports 2 for x.
    return localScale_ * (parent_ ? parent_->lossyScale() : glm::vec3(1.0f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Moving under one's own descendant would close the parent chain into a loop, and the walks up
    // to the root would never end. These cases return without a message.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    if (parent && parent->owner_->destroyPending() && !owner_->destroyPending()) {
        Log::Error("Cannot move '" + owner_->Path() + "' under '" + parent->owner_->Path() +
                   "': the parent is being destroyed.");
        return;
    }
    // Read through the old parent, so these have to be taken before Link().
    glm::vec3 pos = position();
    float rot = rotation();
    glm::vec3 scale = lossyScale();
    Engine::Get().tree().Link(*owner_, parent);
    if (worldPositionStays) {
        // parent_ is the new parent by now: a world scale of 6 under a parent scale of 2 is stored
        // as 3. A parent scale of 0 keeps the world figure. The fields are written directly, so
        // that the single Touch() below covers them together.
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
        localRotation_ = rot - (parent_ ? parent_->rotation() : 0.0f);
        localPosition_ = parent_ ? parent_->InverseTransformPoint(pos) : pos;
    }
    Touch();
    owner_->OnParentChanged();
}

size_t Transform::GetSiblingIndex() const {
    return Engine::Get().tree().SiblingIndex(*owner_);
}

void Transform::SetSiblingIndex(size_t index) {
    Engine::Get().tree().SetSiblingIndex(*owner_, index);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<size_t>(-1));
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        // Only the first child with the leading name is followed. If two children are called "a"
        // and just the second holds "b", "a/b" finds nothing. The last name may lie at any depth
        // below, as it goes through the plain search.
        Transform* first = nullptr;
        for (Transform* c : children_)
            if (c->owner_->name() == nameOrPath.substr(0, slash)) {
                first = c;
                break;
            }
        return first ? first->Find(nameOrPath.substr(slash + 1)) : nullptr;
    }
    // All direct children are compared before any branch is entered, so a near match wins over a
    // deeper one.
    for (Transform* c : children_)
        if (c->owner_->name() == nameOrPath) return c;
    for (Transform* c : children_)
        if (Transform* t = c->Find(nameOrPath)) return t;
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    // The walk starts at this transform, so it counts as a child of itself; a null argument gives
    // false.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace sip
