#pragma once
#include <SDL2/SDL_sensor.h>

#include "engine/input/AccelerationSource.h"
#include "engine/input/KeyboardTilt.h"

namespace sip {

// The device acceleration on SDL, from the best source present this frame: the device's own
// accelerometer, else a connected game controller's accelerometer, else keyboard tilt.
class DeviceAcceleration final : public AccelerationSource {
  public:
    enum class Kind { Sensor, Controller, Keyboard };

    DeviceAcceleration();
    ~DeviceAcceleration() override;
    DeviceAcceleration(const DeviceAcceleration&) = delete;

    glm::vec3 Sample(float unscaledDeltaTime) override;
    Kind kind() const { return kind_; }
    const KeyboardTilt& keyboard() const { return keyboard_; }

    // SDL reports m/s² pointing away from the ground (+9.8 on y when upright); the game wants units
    // of gravity pointing down, (0, -1, 0) upright.
    static glm::vec3 FromSdlAccelerometer(const float values[3]);

  private:
    SDL_Sensor* sensor_ = nullptr;
    KeyboardTilt keyboard_;
    Kind kind_ = Kind::Keyboard;
};

}  // namespace sip
