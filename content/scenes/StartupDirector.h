#pragma once
#include "engine/core/Component.h"

namespace content {

// The home scene's first frame: starts the advertising SDK when the boot did not (`--start` skips
// it), then enters the mode that `--start` asks for, the way a tap on recipe `--recipe` (or on
// the fruit-juice button) would; without it the menu stays.
class StartupDirector : public sip::Component {
    SIP_COMPONENT(StartupDirector)
  public:
    void Start() override;
};

}  // namespace content
