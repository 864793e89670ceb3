/*
 * Runs three tweens of equal length that grow, turn and fade the picture. The fade also ends the
 * burst: its completion clears playing_ and hides the object.
 */
#include "game/ui/UICelebration.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/shell/AudioManager.h"

namespace game {

void UICelebration::Awake() {
    image_ = gameObject()->GetComponent<sip::Image>();
    // Kept because a finished fade leaves the alpha at 0; Play restores this value before it
    // starts the next one.
    if (sip::Image* i = image_.get()) restAlpha_ = i->color.a;
}

void UICelebration::Play() {
    sip::Transform& t = transform();
    sip::Tweens::KillTweensOf(t);
    gameObject()->SetActive(true);
    playing_ = true;
    t.SetLocalScale(glm::vec3(0.3f));
    t.SetLocalRotation(0.0f);
    sip::Tweens::ScaleTo(t, 1.2f, seconds).WithEasing(sip::Easing::OutQuad).InRealTime();
    sip::Tweens::RotateBy(t, 25.0f, seconds).InRealTime();
    sip::Handle<UICelebration> self(this);
    if (sip::Image* i = image_.get()) i->color.a = restAlpha_;
    // Bound to the transform, so a second Play kills it with the others.
    sip::Tweens::Float(
        [self] { return self && self->image_ ? self->image_->color.a : 0.0f; },
        [self](float a) {
            if (self && self->image_) self->image_->color.a = a;
        },
        0.0f, seconds, gameObject())
        .WithEasing(sip::Easing::InQuad)
        .InRealTime()
        .OnComplete([self] {
            if (!self) return;
            // This is reached without an image too: the fade then runs from 0 to 0 as a plain
            // timer, so the object is still hidden after `seconds`.
            self->playing_ = false;
            self->gameObject()->SetActive(false);
        });
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayClip(sound);
        audio->VibrateOnce(HapticKind::SoftImpact);
    }
}

}  // namespace game
