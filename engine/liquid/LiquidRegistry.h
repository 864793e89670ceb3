#pragma once
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/liquid/LiquidDrop.h"

namespace sip {

class LiquidParticle;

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
