#pragma once
#include "game/juice/ItemButtonJuiceToppings.h"

namespace game {

// A slot of the fruit row; it behaves like a topping slot.
class ItemButtonJuiceFruits : public ItemButtonJuiceToppings {
    SIP_COMPONENT(ItemButtonJuiceFruits)
};

}  // namespace game
