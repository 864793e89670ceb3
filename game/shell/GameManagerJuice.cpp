/*
 * Switches the blender object on or off, if one is set.
 */
#include "game/shell/GameManagerJuice.h"

namespace game {

void GameManagerJuice::SetBlenderObject(bool state) {
    if (sip::GameObject* blender = blenderObject.get()) blender->SetActive(state);
}

}  // namespace game
