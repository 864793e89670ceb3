#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/RectTransform.h"

namespace Utils {

// Fits its UI rectangle (a child of the canvas) into the screen's safe area, once, when created.
class SafeArea : public sip::Component {
    SIP_COMPONENT(SafeArea)
  public:
    sip::Handle<sip::RectTransform> rectArea;  // on this object
    glm::vec4 safeArea{0.0f};                  // x, y, width, height in pixels, origin bottom left
    glm::vec2 minAnchor{0.0f};
    glm::vec2 maxAnchor{1.0f};

    void Awake() override;
};

}  // namespace Utils
