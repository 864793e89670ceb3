#pragma once
#include "engine/physics/Collider2D.h"

namespace sip {

// A rectangle of `size` world units centred on the offset, turned with the object.
class BoxCollider2D final : public Collider2D {
    SIP_COMPONENT(BoxCollider2D)
  public:
    glm::vec2 size{1.0f, 1.0f};
    void BuildShapes(ShapeSink& sink) const override;
};

}  // namespace sip
