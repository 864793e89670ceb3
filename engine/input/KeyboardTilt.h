#pragma once
#include "engine/input/AccelerationSource.h"

namespace sip {

// Desktop stand-in for tilting the phone: Left/Right roll it (the liquid runs to that side, all the
// way round to upside down), Up/Down lean its top away from / towards the player (up to lying
// flat). Home, 0 or keypad 0 bring it back upright. Angles change at a steady rate while a key is
// held, so the tilt is smooth; the result is always a unit vector.
class KeyboardTilt final : public AccelerationSource {
  public:
    static constexpr float kDegreesPerSecond = 90.0f;
    static constexpr float kUprightDegreesPerSecond = 270.0f;
    static constexpr float kMaxRoll = 180.0f;
    static constexpr float kMaxPitch = 90.0f;

    glm::vec3 Sample(float unscaledDeltaTime) override;

    // Positive roll: the right edge goes down. Positive pitch: the top leans away.
    float roll() const { return roll_; }
    float pitch() const { return pitch_; }
    bool upright() const { return roll_ == 0.0f && pitch_ == 0.0f; }
    static glm::vec3 AccelerationFor(float rollDegrees, float pitchDegrees);

  private:
    float roll_ = 0.0f;
    float pitch_ = 0.0f;
    bool returning_ = false;
};

}  // namespace sip
