/*
 * Sorts each collider that leaves the trigger into liquid, ignored tags and everything else. A
 * drop leaving under tilted gravity sets isDrinking and starts a countdown; when no further drop
 * restarts it, the coroutine clears the flag and swaps the pouring loop for the swallow.
 * FinishedDrink and FirstTimeHints poll the flag and the drop count.
 */
#include "game/boba/BoxBoundary.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/liquidscene/LiquidParticle.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GravityManager.h"

namespace game {
namespace {

// Gravity's vertical component above this (world units per second squared) means the device is
// tilted far enough that liquid running out is being drunk.
constexpr float kDrinkingGravityY = -3.0f;
constexpr float kDrinkingPause = 0.25f;

}  // namespace

void BoxBoundary::OnTriggerExit2D(sip::Collider2D& other) {
    sip::GameObject* object = other.gameObject();
    if (object->CompareTag(waterParticleTag)) {
        // A tagged object without a LiquidParticle is neither drunk nor removed.
        if (object->GetComponent<sip::LiquidParticle>()) {
            sip::PhysicsWorld* world = sip::PhysicsWorld::Current();
            if (world && world->gravity().y > kDrinkingGravityY) {
                ++drunkDrops;
                // Each drop restarts the wait: drops at 0, 0.2 and 0.4 seconds end the drinking at
                // about 0.65 seconds.
                CountDown(kDrinkingPause);
                if (!isDrinking) {
                    // The flag keeps later drops of the same flow from starting the loop again.
                    isDrinking = true;
                    if (AudioManager* audio = AudioManager::Instance())
                        audio->PlayOneShot(Sound::waterSpill, true, -1);
                }
            }
            object->SetActive(false);
        }
    } else if (std::find(ignoreTag.begin(), ignoreTag.end(), object->tag()) == ignoreTag.end()) {
        sip::Destroy(object);
    }
    GravityManager* gravity = GravityManager::Instance();
    if (gravity && gravity->IsRegravity())
        if (Observer* bus = Observer::Instance()) {
            bus->Notify(StringCollection::EVENT_HIDE_ENJOY);
            bus->Notify(StringCollection::EVENT_SHOW_BUTTON_NEXT);
        }
}

void BoxBoundary::CountDown(float duration) {
    // This stops every coroutine of the component, so another one added here would be cancelled by
    // each drop.
    StopAllCoroutines();
    StartCoroutine(IECountDown(duration));
}

sip::Routine BoxBoundary::IECountDown(float duration) {
    co_await sip::Wait::GameSeconds(duration);
    isDrinking = false;
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->StopOneShot(-1);
        audio->PlayOneShot(Sound::waterDrink, false, -1);
    }
}

}  // namespace game
