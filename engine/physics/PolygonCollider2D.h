#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace sip {

// A simple polygon (convex or not, either winding) through `points`, in local world units. Concave
// outlines and outlines of more than 8 points are split into triangles; a self-crossing outline
// keeps whatever triangles can be cut from it.
class PolygonCollider2D final : public Collider2D {
    SIP_COMPONENT(PolygonCollider2D)
  public:
    std::vector<glm::vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    void BuildShapes(ShapeSink& sink) const override;
};

}  // namespace sip
