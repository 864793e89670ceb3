#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDragHandler.h"

namespace sip {

// A scrolling list: this object is the viewport (put a RectMask on it to clip), `content` a child
// that is larger along the scrolling axis (typically a layout group with fitContent). Dragging
// moves the content, kept so that it always covers the viewport; released, it glides on and slows
// down (real time).
class ScrollList : public Component, public UIDragHandler {
    SIP_COMPONENT(ScrollList)
  public:
    Handle<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // Fraction of the glide speed left after one second.
    float decelerationRate = 0.135f;

    // 0..1 along each axis: x 0 shows the left end, y 1 shows the top.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    glm::vec2 velocity() const { return velocity_; }
    // Canvas units one wheel notch moves the content.
    float wheelStep = 120.0f;
    // Mouse wheel notches (y away from the player shows what lies above or to the left): the content
    // moves at once, within its bounds; a list that only scrolls sideways takes the vertical wheel too.
    void OnWheel(glm::vec2 notches);

    bool WantsDrag(glm::vec2 movement) const override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void LateUpdate() override;

  private:
    // How far the content may move (in the viewport's units) from where it covers the top left.
    void Bounds(glm::vec2& minOffset, glm::vec2& maxOffset) const;
    void MoveContent(glm::vec2 delta);
    glm::vec2 ScreenToViewport(glm::vec2 screenDelta) const;

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
};

}  // namespace sip
