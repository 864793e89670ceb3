#pragma once

namespace sip {

// Shapes of a tween's progress over its normalised time. Every curve maps 0 to 0 and 1 to 1; the
// back curves overshoot (below 0 or above 1) on the way.
enum class Easing {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
};

// What a tween uses unless told otherwise.
inline constexpr Easing kDefaultEasing = Easing::OutQuad;

// The eased progress at normalised time t (clamped to 0..1).
float Ease(Easing easing, float t);

}  // namespace sip
