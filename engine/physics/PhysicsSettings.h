#pragma once
#include <glm/vec2.hpp>

#include "engine/liquid/LiquidSettings.h"

namespace sip {

// How the 2D physics world simulates. Content picks the values; the defaults suit metre-sized bodies.
struct PhysicsSettings {
    // World units per second squared.
    glm::vec2 gravity{0.0f, -9.81f};
    // Solver passes per step. Fewer is cheaper and softer; 8/3 is the usual choice, a liquid of many
    // small circles still holds with far fewer.
    int velocityIterations = 8;
    int positionIterations = 3;
    bool allowSleeping = true;
    // Sweeps dynamic bodies against static ones so nothing tunnels through thin walls. Costly with
    // thousands of particles; thick walls make it unnecessary.
    bool continuousPhysics = true;
    // Box2D metres per world unit, fixed for the life of the world. Box2D's tolerances (contact
    // margins, slop, sleep thresholds) are tuned for bodies of 0.1 to 10 metres, so a world of small
    // bodies simulates better and cheaper when scaled up. Positions, velocities, forces and queries
    // stay in world units either way.
    float metersPerUnit = 1.0f;
    // Point queries and ray casts report trigger areas too.
    bool queriesHitTriggers = true;
    // A ray that starts inside a collider hits it at its origin.
    bool queriesStartInColliders = true;
    // The particle liquid that shares this world (engine/liquid).
    LiquidSettings liquid;

    // Tuned for a liquid of thousands of 0.1-unit drops (see bench/liquid.cpp): Box2D scaled to
    // metre-sized drops, 3 velocity and 1 position pass (the liquid still holds in a cup, about 15%
    // denser at the bottom of a deep pile than close packing), no continuous collision, so walls
    // must be thicker than a drop travels in one step (a drop at 10 units/s moves 0.2 per step).
    static PhysicsSettings Liquid() {
        PhysicsSettings s;
        s.velocityIterations = 3;
        s.positionIterations = 1;
        s.continuousPhysics = false;
        s.metersPerUnit = 4.0f;
        return s;
    }
};

}  // namespace sip
