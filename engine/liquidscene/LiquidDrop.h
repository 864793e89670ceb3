#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Color.h"

namespace sip {

// One live liquid particle as the surface draws it: world position, radius in world units and the
// colour it was emitted with.
struct LiquidDrop {
    glm::vec2 position{0.0f};
    float radius = 0.1f;
    Color color = Color::White();
};

}  // namespace sip
