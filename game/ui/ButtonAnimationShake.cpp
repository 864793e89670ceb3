/*
 * Wiggles a button at random intervals, using an endless routine that starts on each enable.
 */
#include "game/ui/ButtonAnimationShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

namespace game {

void ButtonAnimationShake::Awake() {
    uiButton = gameObject()->GetComponent<sip::Button>();
}

void ButtonAnimationShake::OnEnable() {
    StartCoroutine(IEShake());
}

int ButtonAnimationShake::NextWaitSeconds() {
    return sip::Random::Range(2, 5);
}

sip::Routine ButtonAnimationShake::IEShake() {
    for (;;) {
        sip::Tweens::PunchRotation(transform(), 10.0f, 1.0f, 10, 1.0f)
            .WithEasing(sip::Easing::InQuad)
            .InRealTime();
        // The wait begins together with the one-second wiggle, not after it: a wait of 2 leaves
        // about one second at rest.
        co_await sip::Wait::RealSeconds(NextWaitSeconds());
    }
}

}  // namespace game
