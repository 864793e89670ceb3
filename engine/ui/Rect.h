/*
 * Stores a rectangle as two corners and derives its size, centre, containment (edges included) and
 * overlap from them.
 */
#pragma once
#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace sip {

// An axis-aligned rectangle from `min` to `max` (y up).
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static Rect FromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect Intersect(const Rect& o) const {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        // Without an overlap on an axis, max is raised to min: 0..10 against 20..30 gives 20..20,
        // so the size is zero rather than negative.
        r.max = glm::max(r.max, r.min);
        return r;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace sip
