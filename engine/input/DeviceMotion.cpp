/*
 * Rejects empty readings and converts the rest through the SDL accelerometer's own function, so
 * both paths share one sign and scale.
 */
#include "engine/input/DeviceMotion.h"

#include <cmath>

#include "engine/input/DeviceAcceleration.h"

namespace sip {

std::optional<glm::vec3> DeviceMotion::Acceleration(double x, double y, double z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return std::nullopt;
    if (x == 0.0 && y == 0.0 && z == 0.0) return std::nullopt;
    const float v[3] = {float(x), float(y), float(z)};
    return DeviceAcceleration::FromSdlAccelerometer(v);
}

}  // namespace sip
