#pragma once
#include "engine/liquidscene/LiquidParticle.h"
#include "engine/render/Camera.h"

namespace content {

// The tags the game's objects carry. The engine's own are named where the engine defines them.
struct Tags {
    static constexpr const char* MainCamera = sip::Camera::kMainTag;
    static constexpr const char* Liquid = sip::LiquidParticle::kTag;  // every drop an emitter pours
    static constexpr const char* Straw = "Straw";
    static constexpr const char* Topping = "Topping";  // toppings and ice
};

}  // namespace content
