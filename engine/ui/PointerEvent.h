#pragma once
#include <glm/vec2.hpp>

namespace sip {

// One pointer (a finger, or the mouse with id -1) as the UI hands it to widgets. Screen pixels,
// origin bottom left.
struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};  // since the previous event of this pointer
};

}  // namespace sip
