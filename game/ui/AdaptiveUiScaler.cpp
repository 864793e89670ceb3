/*
 * Sets the canvas scaler's match from the screen's proportions, once at start.
 */
#include "game/ui/AdaptiveUiScaler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

namespace game {

void AdaptiveUiScaler::Start() {
    uiScaler = gameObject()->GetComponent<sip::CanvasScaler>();
    if (sip::CanvasScaler* s = uiScaler.get())
        s->match = MatchFor(sip::Screen::width(), sip::Screen::height(), referenceRatio);
}

float AdaptiveUiScaler::MatchFor(int width, int height, float referenceRatio) {
    if (width <= 0) return 1.0f;
    // Whole-number division: 1080 by 2400 gives q = 2 and a match of about 0.89, while 1080 by
    // 1920 gives q = 1, capped to 1.
    int q = height / width;
    if (q == 0) return 1.0f;
    return std::min(referenceRatio / static_cast<float>(q), 1.0f);
}

}  // namespace game
