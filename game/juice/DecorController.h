#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/core/CallBackObserver.h"
#include "game/core/Singleton.h"

namespace game {

// The decoration step: the chosen decoration sweeps left and right above the glass, and a tap on
// the scene drops it straight down onto the glass's top below it. Placed decorations are children.
class DecorController : public Singleton<DecorController> {
    SIP_COMPONENT(DecorController)
  public:
    std::string colliderTag;  // tag of the glass top a decoration may land on
    bool isTappingAllowed = false;
    bool isObjectMoving = false;
    float fixedLength = 4.0f;  // half-width of the sweep, world units
    sip::Handle<sip::GameObject> currentDecor;
    sip::Tween movingTween;

    glm::vec3 leftPosition() const;
    glm::vec3 rightPosition() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Clean();
    void OnItemButtonClickHandler(const Payload& param);

  private:
    void StartSweep();
    void MoveObjectToCup(glm::vec3 target);
};

}  // namespace game
