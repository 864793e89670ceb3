/*
 * Swaps an Image between two sprites by a flag; if Awake found no image, SetSprite does nothing.
 */
#include "game/ui/UISpriteChanger.h"

#include "engine/core/GameObject.h"

namespace game {

void UISpriteChanger::Awake() {
    image = gameObject()->GetComponent<sip::Image>();
}

void UISpriteChanger::SetSprite(bool state) {
    if (sip::Image* i = image.get()) i->sprite = state ? onSprite : offSprite;
}

}  // namespace game
