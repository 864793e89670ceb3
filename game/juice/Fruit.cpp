/*
 * Holds one fruit's state from its fall to its blending: the blender first removes the physics
 * body, then calls UpdatePosition() before Move() on each blending frame.
 */
#include "game/juice/Fruit.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/shell/AudioManager.h"

namespace game {

void Fruit::Awake() {
    body = gameObject()->GetComponent<sip::Rigidbody2D>();
}

void Fruit::OnCollisionEnter2D(const sip::Collision2D&) {
    if (landed_) return;
    landed_ = true;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(Sound::fruitDrop, false, -1);
}

void Fruit::RemovePhysicsBody() {
    if (sip::Rigidbody2D* b = body.get()) sip::Engine::Get().Destroy(b);
    // Cleared at once, so a second call does nothing.
    body.reset();
}

sip::Color Fruit::GetFruitColor() const {
    return fruitData ? fruitData->itemColor : sip::Color::White();
}

void Fruit::UpdatePosition() {
    // Without this latch each frame would take the already moved and shrunken fruit as its new
    // start.
    if (isUpdatePosition) return;
    isUpdatePosition = true;
    startPosition = transform().position();
    startScale = transform().localScale();
}

void Fruit::Move(glm::vec3 targetPosition, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    transform().SetPosition(startPosition + (targetPosition - startPosition) * t);
    // Computed from the remembered scale, so nothing accumulates: t = 0.5 gives 0.6 of the size, t
    // = 1 gives 0.2.
    transform().SetLocalScale(startScale * (1.0f - (1.0f - kBlendedScale) * t));
}

}  // namespace game
