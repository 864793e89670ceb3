#pragma once
#include "engine/ui/Button.h"
#include "game/ui/PanelAnimation.h"

namespace game {

// The desktop's question before the game closes from its main menu: Quit ends the run (saving as
// every quit does), the other button and Escape close the question.
class QuitQuestion : public PanelAnimation {
    SIP_COMPONENT(QuitQuestion)
  public:
    sip::Handle<sip::Button> buttonQuit;

    void Awake() override;
};

}  // namespace game
