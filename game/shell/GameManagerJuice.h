#pragma once
#include "engine/core/GameObject.h"
#include "game/core/Singleton.h"

namespace game {

// Holds the blender of the fruit-juice mode, which the step flow shows and hides.
class GameManagerJuice : public Singleton<GameManagerJuice> {
    SIP_COMPONENT(GameManagerJuice)
  public:
    sip::Handle<sip::GameObject> blenderObject;

    void SetBlenderObject(bool state);
};

}  // namespace game
