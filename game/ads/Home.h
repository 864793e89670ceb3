#pragma once
#include "engine/core/Component.h"

namespace game {

// The advertising test screen's controller; its buttons are wired but do nothing.
class Home : public sip::Component {
    SIP_COMPONENT(Home)
  public:
    void Start() override {}
    void ShowBanner() {}
    void HideBanner() {}
    void ShowInter() {}
    void ShowReward() {}
    void OnRewardComplete() {}
};

}  // namespace game
