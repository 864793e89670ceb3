#pragma once
#include <string>

#include "engine/core/ScopedConnection.h"
#include "game/core/CallBackObserver.h"
#include "game/core/Singleton.h"

namespace game {

// Drops one copy of the chosen topping per tap, at a random angle, and watches its spawn area so the
// item buttons can hold back the next one until the last has fallen clear.
class IngredientController : public Singleton<IngredientController> {
    SIP_COMPONENT(IngredientController)
  public:
    std::string interactableTag;
    bool isObjectInsde = false;

    void Awake() override;
    bool SpawnAble() const { return !isObjectInsde; }
    void Clean();
    void OnItemButtonClickHandler(const Payload& param);
    void OnTriggerEnter2D(sip::Collider2D& other) override;
    void OnTriggerExit2D(sip::Collider2D& other) override;

  private:
    sip::ScopedConnection itemClicks_;  // ends with this controller
};

// The same controller under the name some scenes use.
class ToppingController : public IngredientController {
    SIP_COMPONENT(ToppingController)
};

}  // namespace game
