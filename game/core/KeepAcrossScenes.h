#pragma once
#include "engine/core/Engine.h"

namespace game {

// Marks its object to survive scene loads as soon as it is created.
class KeepAcrossScenes : public sip::Component {
    SIP_COMPONENT(KeepAcrossScenes)
  public:
    void Awake() override { sip::Engine::Get().DontDestroyOnLoad(gameObject()); }
};

}  // namespace game
