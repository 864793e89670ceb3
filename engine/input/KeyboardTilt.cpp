/*
 * Turns held arrow keys into roll and pitch angles that persist between samples, then into a
 * gravity vector. The key state comes from the current InputSystem; without one, no key counts as
 * held.
 */
#include "engine/input/KeyboardTilt.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/input/InputSystem.h"

namespace sip {
namespace {

// Never overshoots, so the value lands exactly on the target.
float Towards(float value, float target, float step) {
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

}  // namespace

// Roll 90 gives about (1, 0, 0) and pitch 90 about (0, 0, -1).
glm::vec3 KeyboardTilt::AccelerationFor(float rollDegrees, float pitchDegrees) {
    const float r = glm::radians(rollDegrees), p = glm::radians(pitchDegrees);
    // Upright is (0, -1, 0); rolling turns gravity towards x, leaning back towards -z.
    return {std::sin(r), -std::cos(r) * std::cos(p), -std::cos(r) * std::sin(p)};
}

glm::vec3 KeyboardTilt::Sample(float dt) {
    InputSystem* in = InputSystem::Current();
    auto held = [&](const char* k) { return in && in->keyHeld(k); };
    float rollInput = (held("Right") ? 1.0f : 0.0f) - (held("Left") ? 1.0f : 0.0f);
    float pitchInput = (held("Up") ? 1.0f : 0.0f) - (held("Down") ? 1.0f : 0.0f);
    // One press latches the return until both angles reach zero or a tilt key interrupts it;
    // opposite keys together cancel out and do not.
    if (held("Home") || held("0") || held("Keypad 0")) returning_ = true;
    if (rollInput != 0.0f || pitchInput != 0.0f) returning_ = false;

    const float step = kDegreesPerSecond * dt;
    if (returning_) {
        const float back = kUprightDegreesPerSecond * dt;
        roll_ = Towards(roll_, 0.0f, back);
        pitch_ = Towards(pitch_, 0.0f, back);
        // The exact comparison with zero works because Towards clamps to it.
        if (upright()) returning_ = false;
    } else {
        roll_ = std::clamp(roll_ + rollInput * step, -kMaxRoll, kMaxRoll);
        pitch_ = std::clamp(pitch_ + pitchInput * step, -kMaxPitch, kMaxPitch);
    }
    return AccelerationFor(roll_, pitch_);
}

}  // namespace sip
