#pragma once
#include "game/core/Singleton.h"

namespace game {

// The controller of the third mode, which has a menu button and no content yet.
class GameManagerBuffet : public Singleton<GameManagerBuffet> {
    SIP_COMPONENT(GameManagerBuffet)
};

}  // namespace game
