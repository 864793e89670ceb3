/*
 * Lets up to two fingers run tappers at once. A finger going down is turned into a world point,
 * and the Tapper found there starts and is kept in that finger's slot until the finger lifts.
 */
#include "game/boba/GameManagerNormal.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/shell/AudioManager.h"

namespace game {

void GameManagerNormal::Awake() {
    // A camera assigned beforehand is kept.
    if (!mainCamera) mainCamera = sip::Camera::main();
}

void GameManagerNormal::Update() {
    int count = sip::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        sip::Touch touch = sip::Input::GetTouch(i);
        if (touch.phase == sip::TouchPhase::Began) HandleTouchOrMouseDown(touch);
        if (touch.phase == sip::TouchPhase::Ended) HandleTouchOrMouseUp(touch);
    }
}

sip::Collider2D* GameManagerNormal::CastRayScreenToWorld(glm::vec2 worldPoint, sip::LayerMask mask) {
    sip::PhysicsWorld* world = sip::PhysicsWorld::Current();
    sip::Collider2D* hit = world ? world->OverlapPoint(worldPoint, mask) : nullptr;
    // Overwritten by each cast, so a miss sets it to null.
    lastHit = hit;
    return hit;
}

void GameManagerNormal::HandleTouchOrMouseDown(const sip::Touch& touch) {
    sip::Camera* cam = mainCamera.get();
    if (!cam) return;
    glm::vec3 world = cam->ScreenToWorldPoint({touch.position.x, touch.position.y, 0.0f});
    sip::Collider2D* hit = CastRayScreenToWorld({world.x, world.y}, layerMask);
    if (!hit) return;
    auto start = [&](sip::Handle<Tapper>& slot, int id) {
        // Stays empty when the object has no Tapper, and then nothing starts.
        slot = hit->gameObject()->GetComponent<Tapper>();
        if (Tapper* t = slot.get()) {
            t->StartFunctioning();
            AudioManager::Instance()->VibrateContinuously(10000.0f);
            AudioManager::Instance()->PlayOneShot(Sound::waterSpawn, true, id);
        }
    };
    // The finger's number is also its sound id, so lifting one finger leaves the other's pouring
    // sound running.
    if (touch.fingerId == 0 && !firstTapper) start(firstTapper, 0);
    if (touch.fingerId == 1 && !secondTapper) start(secondTapper, 1);
}

void GameManagerNormal::HandleTouchOrMouseUp(const sip::Touch& touch) {
    if (touch.fingerId == 0 && firstTapper) {
        firstTapper->StopFunctioning();
        AudioManager::Instance()->StopOneShot(0);
        firstTapper.reset();
    }
    if (touch.fingerId == 1 && secondTapper) {
        secondTapper->StopFunctioning();
        AudioManager::Instance()->StopOneShot(1);
        secondTapper.reset();
    }
    // Both fingers share one vibration: if finger 0 lifts while finger 1 still holds a tapper, it
    // goes on.
    if (!firstTapper && !secondTapper) AudioManager::Instance()->StopVibrateContinuously();
}

}  // namespace game
