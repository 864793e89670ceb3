#pragma once
#include "game/juice/ItemButtonJuiceGlasses.h"

namespace game {

// A slot of the decoration row; it behaves like a glass slot.
class ItemButtonJuiceDecors : public ItemButtonJuiceGlasses {
    SIP_COMPONENT(ItemButtonJuiceDecors)
};

}  // namespace game
