#include "game/ui/ButtonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/shell/AudioManager.h"

namespace Kestrune {

void ButtonAnimation::Awake() {
    originalScale = transform().localScale();
    originalRotation = transform().localRotation();
    uiButton = gameObject()->GetComponent<sip::Button>();
    if (sip::Button* b = uiButton.get()) b->onClick.AddListener([this] { PunchScale(); }, this);
    if (allowBreathing) Breath();
}

void ButtonAnimation::Breath() {
    // The loop has no end, so a second call would put another endless tween on the same transform.
    if (isBreathing) return;
    isBreathing = true;
    sip::Tweens::ScaleTo(transform(), originalScale * breathMultiplier, breathDuration)
        .WithEasing(sip::Easing::OutQuad)
        .WithLoops(-1, sip::LoopMode::Yoyo)
        .InRealTime();
}

void ButtonAnimation::PunchScale() {
    if (game::AudioManager* audio = game::AudioManager::Instance())
        audio->PlayOneShot(game::Sound::buttonClick, false, -1);
    if (allowBreathing || isBreathing) return;
    // A quick second tap starts over from the original scale instead of adding to the first punch.
    // The kill also stops a wiggle halfway, so the button is set upright again as well.
    sip::Tweens::KillTweensOf(transform());
    transform().SetLocalScale(originalScale);
    transform().SetLocalRotation(originalRotation);
    sip::Tweens::PunchScale(transform(), originalScale * scaleMultiplier, scaleDuration, 1, 0.0f)
        .WithEasing(sip::Easing::InQuad)
        .InRealTime();
}

}  // namespace Kestrune
