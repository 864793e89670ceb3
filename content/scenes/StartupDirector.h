#pragma once
#include "engine/core/Component.h"
#include "game/data/ItemData.h"

namespace content {

// Until the menu exists the game opens straight into a mode: the one `--start` names (recipe
// `--recipe`, as a tap on that recipe would), else the bubble-tea mode with the first recipe. In the
// window a few keys stand in for the item menus: C next cup, S next straw, T next topping, I ice,
// R next recipe.
class StartupDirector : public sip::Component {
    SIP_COMPONENT(StartupDirector)
  public:
    void Start() override;
    void Update() override;

  private:
    void Publish(const char* list, int& index, bool (*accept)(const game::ItemData&) = nullptr);
    int recipe_ = 0, cup_ = 0, straw_ = 0, topping_ = 0, ice_ = 0;
};

}  // namespace content
