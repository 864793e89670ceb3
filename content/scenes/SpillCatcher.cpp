/*
 * Builds one object on the Spill layer with three box colliders, a floor and two side walls that
 * form an open-topped tray, and a DeleteParticles component beside them.
 */
#include "content/scenes/SpillCatcher.h"

#include "content/PhysicsLayers.h"
#include "content/kit/SceneKit.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/boba/DeleteParticles.h"

namespace content {
namespace {

// Thick and deep enough that no drop gets past one between two looks.
constexpr float kThickness = 2.0f;
constexpr float kDepth = 10.0f;

void AddSolid(sip::GameObject* go, glm::vec2 centre, glm::vec2 size) {
    auto* box = go->AddComponent<sip::BoxCollider2D>();
    box->size = size;
    box->offset = centre;
}

}  // namespace

sip::GameObject* AddSpillCatcher(sip::GameObject* group, float counterTop, float halfWidth, float top) {
    sip::GameObject* catcher = Child(group, "SpillCatcher");
    catcher->SetLayer(PhysicsLayers::Spill);
    const float outer = halfWidth + kThickness, bottom = counterTop - kDepth;
    AddSolid(catcher, {0.0f, counterTop - kDepth / 2.0f}, {2.0f * outer, kDepth});
    // Each wall's centre lies half a thickness past halfWidth, so its inner face is exactly at
    // halfWidth: for 8 the wall spans 8 to 10, where the floor also ends.
    for (float side : {-1.0f, 1.0f})
        AddSolid(catcher, {side * (halfWidth + kThickness / 2.0f), (top + bottom) / 2.0f},
                 {kThickness, top - bottom});
    catcher->AddComponent<game::DeleteParticles>();
    return catcher;
}

}  // namespace content
