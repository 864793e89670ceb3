#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace sip {

// The root of a screen-space UI: every UI element below this object is laid out in the canvas's
// rectangle, which covers the whole screen, and drawn over the world. Canvases with a higher
// `sortingOrder` are drawn above (and take input before) lower ones; equal orders go by hierarchy
// order. Disabling the component hides its whole UI and lets input through. A canvas below another
// canvas counts as a plain element of the outer one. Size and scale come from a CanvasScaler on the
// same object (one canvas unit per pixel without one).
class Canvas : public Component {
    SIP_COMPONENT(Canvas)
  public:
    int sortingOrder = 0;

    // Screen pixels per canvas unit, and the canvas's size in canvas units, as of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    glm::vec2 size() const { return size_; }
    void SetLayout(float scaleFactor, glm::vec2 size) {
        scaleFactor_ = scaleFactor;
        size_ = size;
    }

    // Canvases join the engine's list of canvases while enabled on an active object.
    void OnEnable() final;
    void OnDisable() final;

  private:
    float scaleFactor_ = 1.0f;
    glm::vec2 size_{0.0f};
};

}  // namespace sip
