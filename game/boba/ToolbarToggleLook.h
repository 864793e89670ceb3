#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// Shows on a toolbar toggle whether its item menu is open: the halo behind the button is lit while
// the menu shows.
class ToolbarToggleLook : public sip::Component {
    SIP_COMPONENT(ToolbarToggleLook)
  public:
    sip::Handle<sip::GameObject> menu;
    sip::Handle<sip::GameObject> halo;

    void LateUpdate() override {
        const sip::GameObject* m = menu.get();
        sip::GameObject* h = halo.get();
        const bool open = m && m->activeSelf();
        if (h && h->activeSelf() != open) h->SetActive(open);
    }
};

}  // namespace game
