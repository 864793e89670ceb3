/*
 * Emits one segment per neighbouring pair; fewer than two points give none.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace sip {

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
    for (size_t i = 1; i < points.size(); ++i) sink.Segment(points[i - 1], points[i]);
}

}  // namespace sip
