/*
 * Reads a collider's description from JSON and builds the matching engine component from it. Read
 * checks the values once, and AddTo leaves the description unchanged, so one description can serve
 * many objects. AddTo does no checking of its own and relies on what Read has refused.
 */
#include "content/kit/ColliderShape.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "content/kit/ContentJson.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace content {

// Both ends are allowed: 0.1 and 10 pass.
float ColliderShape::ReadDensity(const ContentJson& j) {
    return j.Within(0.1f, 10.0f);
}

ColliderShape ColliderShape::Read(const ContentJson& j) {
    // Fields that belong to the other shapes keep their defaults, so kind must be looked at before
    // they are used.
    ColliderShape s;
    const ContentJson shape = j["shape"];
    const std::string kind = shape.Text();
    // Read ahead of the kind because it applies to all three shapes.
    if (j.Has("center")) s.center = j["center"].Vec2();
    if (kind == "box") {
        s.kind = Kind::Box;
        const ContentJson size = j["size"];
        s.size = size.Vec2();
        if (!(s.size.x > 0.0f && s.size.y > 0.0f)) size.Fail("a box's sides must be above 0");
        if (j.Has("angle")) s.angle = j["angle"].Number();
    } else if (kind == "circle") {
        s.kind = Kind::Circle;
        s.radius = j["radius"].Positive();
    } else if (kind == "polygon") {
        s.kind = Kind::Polygon;
        const ContentJson points = j["points"];
        s.points = points.Points();
        if (s.points.size() < 3) points.Fail("a polygon needs 3 points or more");
    } else {
        shape.Fail("unknown shape '" + kind + "' (box, circle or polygon)");
    }
    return s;
}

sip::Collider2D* ColliderShape::AddTo(sip::GameObject* go) const {
    switch (kind) {
        case Kind::Circle: {
            auto* c = go->AddComponent<sip::CircleCollider2D>();
            c->radius = radius;
            c->offset = center;
            return c;
        }
        case Kind::Polygon: {
            auto* c = go->AddComponent<sip::PolygonCollider2D>();
            c->points = points;
            // The centre is added to the copied points themselves; the description's own points
            // stay relative to it.
            for (glm::vec2& p : c->points) p += center;
            return c;
        }
        // A box is handled below, as its angle decides which component it becomes.
        case Kind::Box:
            break;
    }
    // Only an angle of exactly 0, written or by default, keeps a true box.
    if (angle == 0.0f) {
        auto* c = go->AddComponent<sip::BoxCollider2D>();
        c->size = size;
        c->offset = center;
        return c;
    }
    // A turned box is a polygon with the box's corners.
    const float a = glm::radians(angle), cs = std::cos(a), sn = std::sin(a);
    const glm::vec2 half = size * 0.5f;
    auto* c = go->AddComponent<sip::PolygonCollider2D>();
    c->points.clear();
    // The corners run counter-clockwise from the lower left. For a size of 4 by 2 turned by 90
    // degrees, the corner (2, 1) lands at (-1, 2), and the centre is added after turning.
    for (glm::vec2 k : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        const glm::vec2 p = k * half;
        c->points.push_back(center + glm::vec2(p.x * cs - p.y * sn, p.x * sn + p.y * cs));
    }
    return c;
}

}  // namespace content
