#pragma once
#include "engine/physics/PhysicsSettings.h"

namespace sip {
class PhysicsWorld;
}

namespace content {

// The game's named physics layers and the rules of which layers collide.
struct PhysicsLayers {
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Liquid = 8;
    static constexpr int Topping = 9;      // soaked toppings: they float or sink in the tea by their density
    static constexpr int Ingredient = 10;  // toppings still falling, before their first touch of liquid
    static constexpr int Straw = 11;
    static constexpr int Cup = 12;
    static constexpr int Tapper = 13;  // only for finding a dispenser under a finger
    static constexpr int Boundary = 14;
    static constexpr int Effect = 15;    // drawn by the effect camera over the world; no physics
    static constexpr int GlassTop = 16;  // only for dropping a decoration onto a glass
    static constexpr int Spill = 17;     // solids that take back spilled liquid; nothing else meets them

    // How the game's world simulates: tuned for thousands of liquid drops (the cups' walls are
    // thick enough for it).
    static sip::PhysicsSettings Settings() { return sip::PhysicsSettings::Liquid(); }

    // Names the layers and sets the world's collision rules; once, when the world is made.
    static void Define(sip::PhysicsWorld& world);
};

}  // namespace content
