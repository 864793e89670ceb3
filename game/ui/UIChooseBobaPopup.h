#pragma once
#include "game/ui/PanelAnimation.h"

namespace game {

// The recipe choice: closing it with a close button brings the main menu back; each opening shows a
// random background behind it.
class UIChooseBobaPopup : public PanelAnimation {
    SIP_COMPONENT(UIChooseBobaPopup)
  public:
    void OnEnable() override;
    void Start() override;
};

}  // namespace game
