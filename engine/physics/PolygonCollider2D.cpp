/*
 * Splits the outline afresh on each call and hands every resulting piece to the sink.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/PolygonSplitter.h"

namespace sip {

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
    for (const auto& piece : PolygonSplitter::Split(points)) sink.ConvexPolygon(piece);
}

}  // namespace sip
