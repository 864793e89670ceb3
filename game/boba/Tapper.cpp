/*
 * Runs one tap's pouring state: emitter, shake and the pouring flag start and stop together. Awake
 * records the rest position that StopShake returns to, so it has to run before the first shake.
 */
#include "game/boba/Tapper.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace game {

void Tapper::Awake() {
    originalPosition = transform().localPosition();
}

void Tapper::ChangeColor(sip::Color color) {
    if (sip::LiquidEmitter* e = waterSpawner.get()) e->SetFillColor(color);
    if (sip::SpriteRenderer* r = tintSprite.get()) r->color = color;
}

void Tapper::StartFunctioning() {
    // Ends a running shake first, so starting twice neither stacks two tweens nor loses the handle
    // to the first.
    StopFunctioning();
    StartShake();
    if (sip::LiquidEmitter* e = waterSpawner.get()) e->StartEmitting();
    pouring_ = true;
}

void Tapper::StopFunctioning() {
    StopShake();
    if (sip::LiquidEmitter* e = waterSpawner.get()) e->StopEmitting();
    pouring_ = false;
}

void Tapper::Clean() {
    if (sip::LiquidEmitter* e = waterSpawner.get()) e->Restore();
}

void Tapper::StartShake() {
    shakeTween =
        sip::Tweens::ShakePosition(transform(), 100.0f, {0.02f, 0.02f, 0.0f}, 10, 90.0f, false, true);
    // Keeps the tween from being discarded when it runs out, so StopShake can still find it and
    // reset the position.
    shakeTween.WithAutoKill(false);
    shakeTween.Pause();
    shakeTween.Play();
}

void Tapper::StopShake() {
    if (shakeTween.IsActive()) {
        shakeTween.Kill(false);
        // Killing the tween leaves the tap at its last shaken offset, so the rest position is put
        // back by hand.
        transform().SetLocalPosition(originalPosition);
    }
}

}  // namespace game
