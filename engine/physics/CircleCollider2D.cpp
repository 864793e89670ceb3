/*
 * Emits one circle at the local origin, without applying the offset.
 */
#include "engine/physics/CircleCollider2D.h"

namespace sip {

void CircleCollider2D::BuildShapes(ShapeSink& sink) const {
    sink.Circle({0.0f, 0.0f}, radius);
}

}  // namespace sip
