#pragma once
#include "engine/core/Component.h"
#include "game/ui/UICelebration.h"

namespace game {

// Plays a celebration each time its object is shown (the juice mode's ending card).
class CelebrateOnShow : public sip::Component {
    SIP_COMPONENT(CelebrateOnShow)
  public:
    sip::Handle<UICelebration> celebration;

    void OnEnable() override {
        if (UICelebration* c = celebration.get()) c->Play();
    }
};

}  // namespace game
