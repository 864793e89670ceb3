#pragma once

#include "engine/ui/RectMath.h"

namespace sip {

// What the UI groups and masks above an element make of it in this layout.
struct UINodeState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksInput = true;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
};

}  // namespace sip
