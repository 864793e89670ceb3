/*
 * Blends the width and height ratios as a weighted geometric mean.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace sip {

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    float m = std::clamp(match, 0.0f, 1.0f);
    // A 2160 by 1920 screen with the default reference gives logs 1 and 0; a match of 0.5 yields
    // about 1.41.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

}  // namespace sip
