#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

// Developer captures: Space while playing writes "shot_<game time>.png" at twice the screen size
// into the data folder. TakeAShot asks for one while the game is not running (authoring).
class screenshot : public sip::Component {
    SIP_COMPONENT(screenshot)
  public:
    static constexpr int kSuperSize = 2;
    bool TakeAShot = false;

    void Update() override;
    // "shot_" + the game time as default decimal text + ".png".
    static std::string FileNameFor(double gameTime);

  private:
    void Capture();
};

}  // namespace game
