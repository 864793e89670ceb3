#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/boba/BoxBoundary.h"

namespace game {

// Hints for a first bubble tea, each shown until it is done once (saved under its own key): a hand
// over the taps until a tap pours, then, once a straw is in, how to tilt until something is drunk.
// Neither shows while its action is going on.
class FirstTimeHints : public sip::Component {
    SIP_COMPONENT(FirstTimeHints)
  public:
    static constexpr const char* kPourDoneKey = "hintPourDone";
    static constexpr const char* kTiltDoneKey = "hintTiltDone";

    sip::Handle<sip::GameObject> pourHint;
    sip::Handle<sip::GameObject> tiltHint;
    sip::Handle<BoxBoundary> boundary;  // counts the drops drunk

    void Update() override;
    void OnDisable() override;
};

}  // namespace game
