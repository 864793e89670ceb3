#pragma once
#include "engine/core/Component.h"

namespace game {

// The scene's place for local notifications; it does nothing yet.
class HandleNotification : public sip::Component {
    SIP_COMPONENT(HandleNotification)
};

}  // namespace game
