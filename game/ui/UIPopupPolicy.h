#pragma once
#include "game/ui/PanelAnimation.h"

namespace game {

// The privacy-policy popup of the first run: the panel animation and its close button, nothing more.
class UIPopupPolicy : public PanelAnimation {
    SIP_COMPONENT(UIPopupPolicy)
};

}  // namespace game
