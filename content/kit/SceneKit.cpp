/*
 * Small helpers that put scene objects together. They return what they made, except AddWalls,
 * which may add several colliders to one object.
 */
#include "content/kit/SceneKit.h"

#include <cmath>

#include "content/Art.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace content {

sip::GameObject* Child(sip::GameObject* parent, const std::string& name, glm::vec2 local) {
    sip::GameObject* go = sip::GameObject::Create(name, parent->transform());
    go->transform().SetLocalPosition({local.x, local.y, 0.0f});
    return go;
}

sip::SpriteRenderer* AddSprite(sip::GameObject* go, const std::string& picture, int sortingOrder) {
    auto* r = go->AddComponent<sip::SpriteRenderer>();
    r->sprite = Art(picture);
    r->sortingOrder = sortingOrder;
    return r;
}

sip::BoxCollider2D* AddTriggerBox(sip::GameObject* go, glm::vec2 size, glm::vec2 offset) {
    auto* box = go->AddComponent<sip::BoxCollider2D>();
    box->isTrigger = true;
    box->size = size;
    box->offset = offset;
    return box;
}

void AddWalls(sip::GameObject* go, const std::vector<glm::vec2>& inner, float thickness) {
    // The last point is not joined to the first, so the outline stays open: 4 points give 3 walls.
    for (size_t i = 0; i + 1 < inner.size(); ++i) {
        glm::vec2 d = inner[i + 1] - inner[i];
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Points that nearly coincide have no usable direction, and dividing by their length would
        // spoil the quad.
        if (len < 1e-4f) continue;
        // This is the segment turned a quarter clockwise: going right, the wall lies below. A
        // cup's outline therefore runs down the left side, along the floor and up the right.
        glm::vec2 out = glm::vec2(d.y, -d.x) / len * thickness;
        auto* wall = go->AddComponent<sip::PolygonCollider2D>();
        wall->points = {inner[i], inner[i + 1], inner[i + 1] + out, inner[i] + out};
        wall->material = {0.2f, 0.0f};
    }
}

}  // namespace content
