#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/core/CallBackObserver.h"
#include "game/core/Singleton.h"

namespace game {

// Shows the glass chosen in the glass row; every glass of the mode is an object of its own, and the
// glass with catalogue id n is entry n - 1.
class CupControllerJuice : public Singleton<CupControllerJuice> {
    SIP_COMPONENT(CupControllerJuice)
  public:
    std::vector<sip::Handle<sip::GameObject>> listCup;
    // Content: how many drops of juice each glass takes, by the same index (none: no limit).
    std::vector<int> listCapacity;

    void Awake() override;
    void OnDestroy() override;

    void ActiveCup(int id);
    void CleanCup();
    // The drops the shown glass takes; 0 when no glass is shown or it has no capacity.
    int Capacity() const;
    void OnItemButtonClickHandler(const Payload& param);
};

}  // namespace game
