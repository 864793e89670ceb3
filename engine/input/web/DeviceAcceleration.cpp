#include "engine/input/DeviceAcceleration.h"

#include <emscripten/html5.h>

#include <optional>

#include "engine/input/DeviceMotion.h"

namespace sip {
namespace {

// The page's latest motion reading; the browser calls back between frames.
std::optional<glm::vec3> g_reading;

EM_BOOL OnDeviceMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
    if (auto a =
            DeviceMotion::Acceleration(e->accelerationIncludingGravityX, e->accelerationIncludingGravityY,
                                       e->accelerationIncludingGravityZ))
        g_reading = a;
    return EM_FALSE;
}

}  // namespace

// In the browser the device's accelerometer arrives as device-motion events (once the page may
// have them: a secure page, and on some phones a tap granting motion access); without one the
// keyboard tilts, as on the desktop.
DeviceAcceleration::DeviceAcceleration() {
    g_reading.reset();
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, OnDeviceMotion);
}

DeviceAcceleration::~DeviceAcceleration() {
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
    g_reading.reset();
}

glm::vec3 DeviceAcceleration::FromSdlAccelerometer(const float v[3]) {
    return glm::vec3(v[0], v[1], v[2]) * (-1.0f / SDL_STANDARD_GRAVITY);
}

glm::vec3 DeviceAcceleration::Sample(float dt) {
    glm::vec3 keys = keyboard_.Sample(dt);
    if (g_reading) {
        kind_ = Kind::Sensor;
        return *g_reading;
    }
    kind_ = Kind::Keyboard;
    return keys;
}

}  // namespace sip
