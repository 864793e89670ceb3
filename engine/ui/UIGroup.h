#pragma once

#include "engine/core/Component.h"

namespace sip {

// Opacity and input switches for a whole UI subtree. Nested groups combine: opacities multiply, and
// an element is interactable or blocks input only when every group above it (up to one that ignores
// its parents) says so. A non-interactable group still catches presses (they reach nothing below);
// one that does not block lets presses through to what lies underneath.
class UIGroup : public Component {
    SIP_COMPONENT(UIGroup)
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksInput = true;
    bool ignoreParentGroups = false;
    // Whether switching `interactable` off also shows the widgets below in their disabled tint. Off
    // for a group that only holds input back for a moment (a popup growing in): its buttons are not
    // disabled, and greying them for the animation reads as a flicker.
    bool tintsDisabled = true;
};

}  // namespace sip
