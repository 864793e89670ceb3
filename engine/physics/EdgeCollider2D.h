#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace sip {

// An open chain of line segments through `points` (local world units) that collides on both sides.
// Thin: fast bodies may pass through it unless continuous physics is on.
class EdgeCollider2D final : public Collider2D {
    SIP_COMPONENT(EdgeCollider2D)
  public:
    std::vector<glm::vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    void BuildShapes(ShapeSink& sink) const override;
};

}  // namespace sip
