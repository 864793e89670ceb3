/*
 * Emits the rectangle's four corners, counter-clockwise from the lower left for positive sizes.
 */
#include "engine/physics/BoxCollider2D.h"

namespace sip {

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
    glm::vec2 h = size * 0.5f;
    sink.ConvexPolygon({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
}

}  // namespace sip
