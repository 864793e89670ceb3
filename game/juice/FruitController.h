#pragma once
#include <string>

#include "game/core/CallBackObserver.h"
#include "game/core/Singleton.h"

namespace game {

// The fruit spawn point above the blender: drops one copy of the chosen fruit per tap, at a random
// angle, and watches its trigger area so the fruit buttons wait until the last fruit has fallen clear.
class FruitController : public Singleton<FruitController> {
    SIP_COMPONENT(FruitController)
  public:
    std::string interactableTag;
    bool isObjectInsde = false;

    void Awake() override;
    void OnDestroy() override;

    bool SpawnAble() const { return !isObjectInsde; }
    // Removes every spawned fruit, wherever it is now.
    void Clean();
    void OnItemButtonClickHandler(const Payload& param);
    void OnTriggerEnter2D(sip::Collider2D& other) override;
    void OnTriggerExit2D(sip::Collider2D& other) override;
};

}  // namespace game
