#pragma once
#include "engine/core/ScopedConnection.h"
#include "game/core/CallBackObserver.h"
#include "game/core/Singleton.h"

namespace game {

// Keeps at most one straw, copied from the chosen item's template, as its child.
class StrawController : public Singleton<StrawController> {
    SIP_COMPONENT(StrawController)
  public:
    void Awake() override;
    void Clean();
    void OnItemButtonClickHandler(const Payload& param);

  private:
    sip::ScopedConnection itemClicks_;  // ends with this controller
};

}  // namespace game
