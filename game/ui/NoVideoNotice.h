#pragma once
#include "engine/core/Component.h"

namespace game {

// A short note that no video can be shown right now, for a tap on a locked item that found no ad
// ready: it pops in and goes again after a few seconds. Real time, so a paused game still shows it.
class NoVideoNotice : public sip::Component {
    SIP_COMPONENT(NoVideoNotice)
  public:
    float seconds = 2.5f;

    void Show();
    // Shows the first notice of the loaded scenes, shown or hidden; none: nothing happens.
    static void ShowAny();
};

}  // namespace game
