/*
 * Gives ten layer numbers their names, then switches off collisions pair by pair in the world
 * passed in; pairs not listed here stay as they were.
 */
#include "content/PhysicsLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace content {

void PhysicsLayers::Define(sip::PhysicsWorld& world) {
    sip::Layers::Define(Liquid, "Liquid");
    sip::Layers::Define(Topping, "Topping");
    sip::Layers::Define(Ingredient, "Ingredient");
    sip::Layers::Define(Straw, "Straw");
    sip::Layers::Define(Cup, "Cup");
    sip::Layers::Define(Tapper, "Tapper");
    sip::Layers::Define(Boundary, "Boundary");
    sip::Layers::Define(Effect, "Effect");
    sip::Layers::Define(GlassTop, "GlassTop");
    sip::Layers::Define(Spill, "Spill");
    // Runs over layers 0 to 31, so these three skip their own layer too, while Spill keeps just
    // its pair with Liquid.
    for (int other = 0; other < 32; ++other) {
        world.IgnoreLayerCollision(Tapper, other);
        world.IgnoreLayerCollision(Effect, other);
        world.IgnoreLayerCollision(GlassTop, other);
        if (other != Liquid) world.IgnoreLayerCollision(Spill, other);
    }
    world.IgnoreLayerCollision(Straw, Liquid);
}

}  // namespace content
