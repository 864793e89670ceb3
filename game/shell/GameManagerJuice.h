#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/core/Singleton.h"

namespace game {

// The fruit-juice mode's own switch: shows or hides the blender.
class GameManagerJuice : public Singleton<GameManagerJuice> {
    SIP_COMPONENT(GameManagerJuice)
  public:
    sip::Handle<sip::GameObject> blenderObject;

    void SetBlenderObject(bool state) {
        if (sip::GameObject* b = blenderObject.get()) b->SetActive(state);
    }
};

}  // namespace game
