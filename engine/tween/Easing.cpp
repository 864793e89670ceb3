/*
 * Picks the tweeny curve for an easing and runs it from 0 to 1, so that the value returned is the
 * progress itself, ready to blend between any two ends.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cstdint>

// tweeny uses the fixed-width integers without including <cstdint> itself.
#include <tweeny/tweeny.h>

namespace sip {

float Ease(Easing easing, float t) {
    // Limits the input only; the back curves can still return values outside 0..1.
    t = std::clamp(t, 0.0f, 1.0f);
    using E = tweeny::easing;
    switch (easing) {
        case Easing::Linear:
            return t;
        case Easing::InSine:
            return E::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Easing::OutSine:
            return E::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Easing::InOutSine:
            return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Easing::InQuad:
            // At t = 0.5 this gives 0.25, and OutQuad gives 0.75. The ends are floats because
            // tweeny returns their type, and integer ends would lose the fraction.
            return E::quadraticIn.run(t, 0.0f, 1.0f);
        case Easing::OutQuad:
            return E::quadraticOut.run(t, 0.0f, 1.0f);
        case Easing::InOutQuad:
            return E::quadraticInOut.run(t, 0.0f, 1.0f);
        case Easing::InCubic:
            return E::cubicIn.run(t, 0.0f, 1.0f);
        case Easing::OutCubic:
            return E::cubicOut.run(t, 0.0f, 1.0f);
        case Easing::InOutCubic:
            return E::cubicInOut.run(t, 0.0f, 1.0f);
        case Easing::InQuart:
            return E::quarticIn.run(t, 0.0f, 1.0f);
        case Easing::OutQuart:
            return E::quarticOut.run(t, 0.0f, 1.0f);
        case Easing::InOutQuart:
            return E::quarticInOut.run(t, 0.0f, 1.0f);
        case Easing::InBack:
            return E::backIn.run(t, 0.0f, 1.0f);
        case Easing::OutBack:
            return E::backOut.run(t, 0.0f, 1.0f);
        case Easing::InOutBack:
            return E::backInOut.run(t, 0.0f, 1.0f);
    }
    // Reached only by a value that matches no enumerator, which then eases linearly.
    return t;
}

}  // namespace sip
