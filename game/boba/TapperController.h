#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "game/boba/Tapper.h"
#include "game/core/Singleton.h"

namespace game {

// The two dispenser assemblies: a tube with one tap and a tube with two. Shows the one that fits the
// recipe's colours and colours its taps.
class TapperController : public Singleton<TapperController> {
    SIP_COMPONENT(TapperController)
  public:
    sip::Handle<sip::GameObject> TubeOne;
    sip::Handle<sip::GameObject> TubeTwo;
    sip::Handle<Tapper> TubeOneTapOne;
    sip::Handle<Tapper> TubeTwoTapOne;
    sip::Handle<Tapper> TubeTwoTapTwo;

    void Setup(const std::vector<sip::Color>& colorList);
    // How fast the taps' colours blend in the cup (a recipe's `mixing`).
    void SetMixing(float mixing);
    void Clean();
    // The emitters of every tap of both tubes, for what watches the pouring.
    std::vector<const sip::LiquidEmitter*> Emitters() const;
};

}  // namespace game
