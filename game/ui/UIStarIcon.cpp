/*
 * Draws one star and reports its taps. A tap does not change the picture here; it is published,
 * and the listener calls TurnOnStar.
 */
#include "game/ui/UIStarIcon.h"

#include "engine/core/GameObject.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"

namespace game {

void UIStarIcon::Awake() {
    image = gameObject()->GetComponent<sip::Image>();
    button = gameObject()->GetComponent<sip::Button>();
    if (sip::Button* b = button.get()) b->onClick.AddListener([this] { OnStarClickHandler(); }, this);
}

void UIStarIcon::TurnOnStar(bool state) {
    if (sip::Image* i = image.get()) i->sprite = state ? starOn : starOff;
}

void UIStarIcon::OnStarClickHandler() {
    // The payload must stay an int: the rate-us popup ignores any other type.
    Observer::Instance()->Notify(StringCollection::EVENT_STAR_BUTTON_CLICK, starPosition);
}

}  // namespace game
