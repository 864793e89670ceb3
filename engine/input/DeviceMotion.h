#pragma once
#include <glm/vec3.hpp>
#include <optional>

namespace sip {

// A browser's device-motion reading (accelerationIncludingGravity, m/s², the device's own axes,
// +9.8 on y when held upright, as SDL's accelerometer) in the game's units: Earth's gravity,
// pointing down, (0, -1, 0) upright. The browser does not say reliably which fields it filled: an
// event without a sensor carries missing values (NaN) or zeros, and those are no reading.
struct DeviceMotion {
    static std::optional<glm::vec3> Acceleration(double x, double y, double z);
};

}  // namespace sip
