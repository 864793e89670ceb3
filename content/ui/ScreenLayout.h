#pragma once
#include <glm/vec2.hpp>

namespace content::ui {

// The screen as the UI builders plan it, in canvas units: the safe area, and the heights that the
// banner and the medium rectangle take from its bottom. Computed from the screen when the scene is
// built (the scaler's match as AdaptiveUiScaler will set it).
struct ScreenLayout {
    float match = 1.0f;
    float scale = 1.0f;                  // screen pixels per canvas unit
    glm::vec2 canvas{1080.0f, 1920.0f};  // the whole screen
    glm::vec2 safe{1080.0f, 1920.0f};    // the safe area
    float bannerHeight = 0.0f;
    float mrecHeight = 0.0f;
    float mrecWidth = 0.0f;

    static ScreenLayout Current();
};

}  // namespace content::ui
