#pragma once
#include <glm/vec2.hpp>
#include <vector>

namespace sip {
class Collider2D;
class GameObject;
}  // namespace sip

namespace content {

class ContentJson;

// A collider as the art describes it, in world units relative to the picture's pivot:
//   {"shape": "box", "size": [w, h], "center": [x, y], "angle": degrees}   (center, angle optional)
//   {"shape": "circle", "radius": r, "center": [x, y]}                     (center optional)
//   {"shape": "polygon", "points": [[x, y], ...]}                          (3 or more points)
struct ColliderShape {
    enum class Kind { Box, Circle, Polygon };
    Kind kind = Kind::Box;
    glm::vec2 center{0.0f};
    glm::vec2 size{1.0f};
    float angle = 0.0f;  // degrees, counter-clockwise
    float radius = 0.5f;
    std::vector<glm::vec2> points;

    static ColliderShape Read(const ContentJson& j);
    // A loose piece's density in kilograms per square unit, the drinks' being 1: from a tenth (foam)
    // to ten times theirs, so nothing is weightless and nothing outweighs the cup.
    static float ReadDensity(const ContentJson& j);
    // Adds the collider to `go`: a box, a circle, or a polygon (also for a turned box).
    sip::Collider2D* AddTo(sip::GameObject* go) const;
};

}  // namespace content
