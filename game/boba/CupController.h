#pragma once
#include <vector>

#include "engine/core/ScopedConnection.h"
#include "game/core/CallBackObserver.h"
#include "game/core/Singleton.h"

namespace game {

// Shows exactly one of the scene's cup objects: the cup of item id n is listCup[n - 1].
class CupController : public Singleton<CupController> {
    SIP_COMPONENT(CupController)
  public:
    std::vector<sip::Handle<sip::GameObject>> listCup;

    void Awake() override;
    void Clean();
    void ActiveCup(int id);
    void OnItemButtonClickHandler(const Payload& param);

  private:
    sip::ScopedConnection itemClicks_;  // ends with this controller
};

}  // namespace game
