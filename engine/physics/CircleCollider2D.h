#pragma once
#include "engine/physics/Collider2D.h"

namespace sip {

// A disc of `radius` world units around the offset (scaled by the larger of the x and y scales).
class CircleCollider2D final : public Collider2D {
    SIP_COMPONENT(CircleCollider2D)
  public:
    float radius = 0.5f;
    void BuildShapes(ShapeSink& sink) const override;
};

}  // namespace sip
