#pragma once
#include <glm/vec2.hpp>

namespace sip {

struct PointerEvent;

// A component that follows a dragging pointer (scrolling lists, paged views). Once a pressed pointer
// moves past the drag threshold, the nearest handler above the pressed element that wants the
// movement takes the drag; the press then never becomes a click.
class UIDragHandler {
  public:
    virtual ~UIDragHandler() = default;
    // Whether a drag that started with this movement (screen pixels) is for this handler.
    virtual bool WantsDrag(glm::vec2 /*movement*/) const { return true; }
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
    virtual void OnDrag(const PointerEvent& e) = 0;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};

}  // namespace sip
