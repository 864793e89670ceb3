#pragma once
#include <cstdint>

#include "engine/haptics/HapticKind.h"

namespace game {

// The sound kinds the game plays; any other value plays the button click.
enum class Sound : int32_t {
    buttonClick = 0,
    waterSpawn = 1,
    waterSpill = 2,
    waterDrink = 3,
    iceSpawn = 4,
    cupSpawn = 5,
    waterImpact = 6,
    blenderMixing = 7,
    fruitDrop = 8,
};

// The haptic patterns the game asks for: SoftImpact, MediumImpact and HeavyImpact.
using HapticKind = sip::HapticKind;

}  // namespace game
