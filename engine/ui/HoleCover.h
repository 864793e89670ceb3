#pragma once

#include "engine/ui/Graphic.h"

namespace sip {

// Covers the whole screen in its colour except for a round hole filling this element's rectangle:
// an iris. Scaled to nothing it covers everything; scaled far beyond the screen it covers nothing.
// It never catches presses itself (switch raycastTarget on to block input while it shows).
class HoleCover : public Graphic {
    SIP_COMPONENT(HoleCover)
  public:
    HoleCover() {
        color = Color::Black();
        raycastTarget = false;
    }
    void Draw(const RectTransform& rt, const UINodeState& state, UIDrawList& out) const override;
};

}  // namespace sip
