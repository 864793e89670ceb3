#pragma once
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/core/Color.h"

namespace sip {

class LiquidParticle;

// What the renderer needs of one live drop.
struct LiquidDrop {
    glm::vec2 position{0.0f};  // world units, as of the last physics step
    float radius = 0.1f;       // world units
    Color color;               // the colour it was emitted with
};

// Every live liquid drop of every emitter, for drawing the liquid as one surface. Drops join when
// their object becomes active and leave when it goes inactive or is destroyed.
class LiquidRegistry {
public:
    // A packed copy of all live drops, rebuilt by this call (O(live drops); call it once per frame).
    // Valid until the next call.
    static std::span<const LiquidDrop> Drops();
    static size_t Count() { return Particles().size(); }
    static const std::vector<LiquidParticle*>& Particles();

    // Internal: LiquidParticle joins and leaves.
    static void Add(LiquidParticle& p);
    static void Remove(LiquidParticle& p);
};

}  // namespace sip
