#pragma once
#include <glm/vec2.hpp>

namespace sip {

// An axis-aligned rectangle in screen pixels: (x, y) is its bottom-left corner (origin of the
// screen at the bottom left, y up).
struct Rect {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + w, y + h}; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    glm::vec2 size() const { return {w, h}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    static Rect Centered(glm::vec2 c, glm::vec2 size) {
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace sip
