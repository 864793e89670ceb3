#pragma once
#include <glm/vec3.hpp>

namespace sip {

// Where the device acceleration comes from: a sensor, a game controller, keyboard tilt, or a value
// set by a script or test.
class AccelerationSource {
  public:
    virtual ~AccelerationSource() = default;
    // Called once per frame with the real frame time; returns units of Earth's gravity.
    virtual glm::vec3 Sample(float unscaledDeltaTime) = 0;
};

class FixedAcceleration final : public AccelerationSource {
  public:
    explicit FixedAcceleration(glm::vec3 value = {0.0f, -1.0f, 0.0f}) : value_(value) {}
    glm::vec3 Sample(float) override { return value_; }
    void Set(glm::vec3 value) { value_ = value; }

  private:
    glm::vec3 value_;
};

}  // namespace sip
