/*
 * Runs an endless routine that sets the button upright, starts a wiggle and sleeps for a random
 * time before the next round.
 */
#include "game/ui/ButtonAnimationShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

namespace game {

void ButtonAnimationShake::Awake() {
    uiButton = gameObject()->GetComponent<sip::Button>();
    restRotation = transform().localRotation();
}

void ButtonAnimationShake::OnEnable() {
    StartCoroutine(IEShake());
}

int ButtonAnimationShake::NextWaitSeconds() {
    return sip::Random::Range(2, 5);
}

sip::Routine ButtonAnimationShake::IEShake() {
    for (;;) {
        // A wiggle cut short elsewhere must not become the next one's rest angle.
        transform().SetLocalRotation(restRotation);
        sip::Tweens::PunchRotation(transform(), 10.0f, 1.0f, 10, 1.0f)
            .WithEasing(sip::Easing::InQuad)
            .InRealTime();
        // The wait counts from the start of the wiggle, which lasts 1 second: a draw of 2 leaves
        // about 1 second of rest.
        co_await sip::Wait::RealSeconds(NextWaitSeconds());
    }
}

}  // namespace game
