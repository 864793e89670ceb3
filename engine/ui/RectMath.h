#pragma once
#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Rect.h"

namespace sip {

// Rect helpers the layout needs.
inline Rect RectFromMinMax(glm::vec2 lo, glm::vec2 hi) {
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
inline Rect RectFromPositionSize(glm::vec2 position, glm::vec2 size) {
    return {position.x, position.y, size.x, size.y};
}
// The overlap of two rectangles; empty (zero size) when they do not meet.
inline Rect IntersectRects(const Rect& a, const Rect& b) {
    glm::vec2 lo = glm::max(a.min(), b.min());
    glm::vec2 hi = glm::max(glm::min(a.max(), b.max()), lo);
    return RectFromMinMax(lo, hi);
}

}  // namespace sip
