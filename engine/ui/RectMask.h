#pragma once

#include "engine/core/Component.h"

namespace sip {

// Clips the drawing of its object's children to the object's rectangle, and input to them too: a
// press outside the mask never reaches a child that sticks out of it. Scrolling lists put it on
// their viewport.
class RectMask : public Component {
    SIP_COMPONENT(RectMask)
};

}  // namespace sip
