#pragma once
#include "engine/core/Component.h"

namespace game {

// A marker for scene objects that content defines by hand; it has no behaviour.
class SelfDefine : public sip::Component {
    SIP_COMPONENT(SelfDefine)
};

}  // namespace game
