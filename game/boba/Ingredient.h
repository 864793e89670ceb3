#pragma once
#include "engine/core/Component.h"

namespace game {

// On a topping or ice cube: the first touch of liquid splashes once and hands the topping over to
// the soaked layer's collision rules.
class Ingredient : public sip::Component {
    SIP_COMPONENT(Ingredient)
  public:
    bool ignoreTriggering = false;
    int soakedLayer = 0;  // the physics layer of a topping that has touched liquid

    void OnCollisionEnter2D(const sip::Collision2D& collision) override;

  private:
    sip::Routine IESoaking();
};

}  // namespace game
