#include "game/shell/BackgroundController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace game {

void BackgroundController::Awake() {
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponent<sip::SpriteRenderer>();
    ChangeBackground(BackgroundType::Default);
}

void BackgroundController::ChangeBackground(BackgroundType type) {
    size_t index = 0;
    // With a single picture there is nothing else to draw from: the default stays.
    if (type == BackgroundType::Random && listBackground.size() >= 2)
        index = static_cast<size_t>(sip::Random::Range(1, static_cast<int>(listBackground.size())));
    sip::SpriteRenderer* renderer = spriteRenderer.get();
    if (renderer && index < listBackground.size()) renderer->sprite = listBackground[index];
}

}  // namespace game
