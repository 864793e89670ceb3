/*
 * Keeps the engine's list of enabled sprite renderers in step with this component and measures a
 * sprite's world box from its four transformed corners.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"

namespace sip {

void SpriteRenderer::OnEnable() {
    EnabledComponents<SpriteRenderer>::Of(Engine::Get()).Add(*this);
}

void SpriteRenderer::OnDisable() {
    EnabledComponents<SpriteRenderer>::Of(Engine::Get()).Remove(*this);
}

Bounds SpriteRenderer::bounds() const {
    Bounds b;
    const Transform& t = transform();
    b.center = t.position();
    if (!sprite) return b;
    glm::vec2 size = sprite->worldSize();
    glm::vec2 pivot = sprite->pivot();
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks left or right, bit 1 bottom or top: with pivot (0.5, 0) and size 2 x 1,
        // i = 3 gives local (1, 1).
        glm::vec3 local{((i & 1) - pivot.x) * size.x, ((i >> 1) - pivot.y) * size.y, 0.0f};
        glm::vec3 w = t.TransformPoint(local);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    b.center = (lo + hi) * 0.5f;
    b.size = hi - lo;
    return b;
}

}  // namespace sip
