/*
 * Keeps an unordered list of particle pointers in which each particle stores its own position, so
 * leaving needs no search; drawing data is copied from it into a reused buffer.
 */
#include "engine/liquid/LiquidRegistry.h"

#include "engine/core/PerRun.h"
#include "engine/core/Transform.h"
#include "engine/liquid/LiquidParticle.h"

namespace sip {
namespace {

struct LiquidRegistryState {
    std::vector<LiquidParticle*> particles;
    std::vector<LiquidDrop> packed;
};

std::vector<LiquidParticle*>& List() {
    return PerRun<LiquidRegistryState>().particles;
}

std::vector<LiquidDrop>& Packed() {
    return PerRun<LiquidRegistryState>().packed;
}

}  // namespace

const std::vector<LiquidParticle*>& LiquidRegistry::Particles() {
    return List();
}

std::span<const LiquidDrop> LiquidRegistry::Drops() {
    auto& list = List();
    auto& out = Packed();
    out.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const LiquidParticle& p = *list[i];
        glm::vec3 at = p.transform().position();
        out[i] = LiquidDrop{{at.x, at.y}, p.radius, p.color};
    }
    return out;
}

void LiquidRegistry::Add(LiquidParticle& p) {
    if (p.registryIndex != static_cast<size_t>(-1)) return;
    p.registryIndex = List().size();
    List().push_back(&p);
}

void LiquidRegistry::Remove(LiquidParticle& p) {
    auto& list = List();
    size_t i = p.registryIndex;
    if (i >= list.size() || list[i] != &p) return;
    // The last particle fills the gap: removing index 1 of 4 moves index 3 to 1. When p is itself
    // the last, the next line writes its index again, so the reset to -1 has to come after it.
    list[i] = list.back();
    list[i]->registryIndex = i;
    list.pop_back();
    p.registryIndex = static_cast<size_t>(-1);
}

}  // namespace sip
