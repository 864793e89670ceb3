#include "game/shell/GravityManager.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

void GravityManager::AccelerateGravity(bool state) {
    isRegravity = state;
    if (!state) Regravity(false);
}

void GravityManager::FixedUpdate() {
    if (isRegravity) Regravity(true);
}

void GravityManager::Regravity(bool state) {
    sip::PhysicsWorld* world = sip::PhysicsWorld::Current();
    if (!state) {
        if (world) world->SetGravity({0.0f, -g});
        return;
    }
    accelerometerData = sip::Input::acceleration();
    // Each axis on its own: a hard shake may give a vector longer than g.
    float gx = std::clamp(accelerometerData.x * g, -g, g);
    float gy = std::clamp(accelerometerData.y * g, -g, g);
    if (world) world->SetGravity({gx, gy});
}

}  // namespace game
