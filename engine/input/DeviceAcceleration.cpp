/*
 * Yields one gravity vector per sample, trying the opened sensor, then a game controller, then
 * keyboard tilt, and notes in kind_ which one answered. The sensor is chosen once, at
 * construction, while the controller is looked up on each sample that gets that far.
 */
#include "engine/input/DeviceAcceleration.h"

#include <SDL2/SDL.h>

#include "engine/platform/GameControllers.h"

namespace sip {

DeviceAcceleration::DeviceAcceleration() {
    // Without SDL's sensor subsystem sensor_ stays null and sampling starts at the controller.
    if (!SDL_WasInit(SDL_INIT_SENSOR)) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            sensor_ = SDL_SensorOpen(i);
            if (sensor_) break;
        }
    }
}

DeviceAcceleration::~DeviceAcceleration() {
    if (sensor_) SDL_SensorClose(sensor_);
}

glm::vec3 DeviceAcceleration::FromSdlAccelerometer(const float v[3]) {
    // Scales to g and flips the direction: 9.80665 on y becomes -1.
    return glm::vec3(v[0], v[1], v[2]) * (-1.0f / SDL_STANDARD_GRAVITY);
}

glm::vec3 DeviceAcceleration::Sample(float dt) {
    // Keyboard tilt keeps its angle while another source takes over.
    glm::vec3 keys = keyboard_.Sample(dt);
    float v[3] = {0.0f, 0.0f, 0.0f};
    // A failed read falls through to the next source for this frame only.
    if (sensor_ && SDL_SensorGetData(sensor_, v, 3) == 0) {
        kind_ = Kind::Sensor;
        return FromSdlAccelerometer(v);
    }
    if (SDL_GameController* c = GameControllers::Get().FirstWithAccelerometer()) {
        if (SDL_GameControllerGetSensorData(c, SDL_SENSOR_ACCEL, v, 3) == 0) {
            kind_ = Kind::Controller;
            return FromSdlAccelerometer(v);
        }
    }
    kind_ = Kind::Keyboard;
    return keys;
}

}  // namespace sip
