#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace sip {

// Scales a canvas's layout from its reference resolution to the screen. `match` blends between
// fitting the reference width (0) and fitting the reference height (1), on a logarithmic scale so
// that 0.5 on a screen twice as wide and half as tall keeps the scale at 1.
class CanvasScaler : public Component {
    SIP_COMPONENT(CanvasScaler)
  public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float match = 0.0f;

    float ScaleFactorFor(glm::vec2 screen) const;
};

}  // namespace sip
