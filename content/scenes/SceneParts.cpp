/*
 * Turns JSON art descriptions and plain point lists into sprites, child objects and 2D colliders.
 * AddCollider chooses the collider class from the shape name and reads coordinate pairs through
 * Vec, while AddWalls needs points alone. Nothing is kept between calls, so repeating a call adds
 * a second set beside the first.
 */
#include "content/scenes/SceneParts.h"

#include <cmath>
#include <fstream>
#include <glm/trigonometric.hpp>

#include "content/Art.h"
#include "content/GameContent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace content {

using nlohmann::json;
using sip::GameObject;

json ReadArtJson(const std::string& relative) {
    std::ifstream in(ContentDir() + "/art/" + relative);
    // With exceptions off, a missing file gives a discarded value just as broken text does, so one
    // test covers both.
    json doc = json::parse(in, nullptr, false);
    return doc.is_discarded() ? json::object() : doc;
}

// Needs an array with at least two numbers: the elements are read without a length check, and get
// throws on another type.
glm::vec2 Vec(const json& j) {
    return {j[0].get<float>(), j[1].get<float>()};
}

sip::SpriteRenderer* AddSprite(GameObject* go, const std::string& path, int sortingOrder) {
    auto* r = go->AddComponent<sip::SpriteRenderer>();
    r->sprite = Art(path);
    r->sortingOrder = sortingOrder;
    return r;
}

GameObject* Child(GameObject* parent, const std::string& name, glm::vec2 local) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform().SetLocalPosition({local.x, local.y, 0.0f});
    return go;
}

// A missing or unknown shape name is handled as a box, which must have a size. A box with an angle
// of zero stays a true box collider.
void AddCollider(GameObject* go, const json& c) {
    std::string shape = c.value("shape", "box");
    if (shape == "circle") {
        auto* col = go->AddComponent<sip::CircleCollider2D>();
        col->radius = c.value("radius", 0.3f);
        if (c.contains("center")) col->offset = Vec(c["center"]);
    } else if (shape == "polygon") {
        auto* col = go->AddComponent<sip::PolygonCollider2D>();
        col->points.clear();
        for (auto& p : c["points"]) col->points.push_back(Vec(p));
    } else if (c.value("angle", 0.0f) != 0.0f) {
        // A turned box is a polygon with the box's corners.
        glm::vec2 center = c.contains("center") ? Vec(c["center"]) : glm::vec2(0.0f);
        glm::vec2 half = Vec(c["size"]) * 0.5f;
        float a = glm::radians(c["angle"].get<float>());
        auto* col = go->AddComponent<sip::PolygonCollider2D>();
        col->points.clear();
        // Corners run counter-clockwise, each turned about the box's own middle before the centre
        // is added. For a size of 2 by 1 at 90 degrees, the corner (1, -0.5) becomes (0.5, 1).
        for (glm::vec2 k : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            glm::vec2 p = k * half;
            col->points.push_back(center + glm::vec2(p.x * std::cos(a) - p.y * std::sin(a),
                                                     p.x * std::sin(a) + p.y * std::cos(a)));
        }
    } else {
        auto* col = go->AddComponent<sip::BoxCollider2D>();
        col->size = Vec(c["size"]);
        if (c.contains("center")) col->offset = Vec(c["center"]);
    }
}

sip::BoxCollider2D* AddTriggerBox(GameObject* go, glm::vec2 size, glm::vec2 offset) {
    auto* box = go->AddComponent<sip::BoxCollider2D>();
    box->isTrigger = true;
    box->size = size;
    box->offset = offset;
    return box;
}

void AddWalls(GameObject* go, const std::vector<glm::vec2>& inner, float thickness) {
    // The outline is not closed by itself: repeat the first point at the end for a ring. Fewer
    // than two points give no walls.
    for (size_t i = 0; i + 1 < inner.size(); ++i) {
        glm::vec2 d = inner[i + 1] - inner[i];
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Repeated points would divide by zero below.
        if (len < 1e-4f) continue;
        // Outwards is to the right of the direction of travel, so a ring must be listed
        // counter-clockwise. From (0, 0) to (4, 0) with thickness 0.5, the offset is (0, -0.5).
        glm::vec2 out = glm::vec2(d.y, -d.x) / len * thickness;
        auto* wall = go->AddComponent<sip::PolygonCollider2D>();
        wall->points = {inner[i], inner[i + 1], inner[i + 1] + out, inner[i] + out};
        wall->material = {0.2f, 0.0f};
    }
}

}  // namespace content
