#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/Color.h"
#include "engine/liquid/PackedColor.h"

namespace sip {

// The solver's four-byte drop colours and the engine's colours, each way.
inline PackedColor PackColor(const Color& c) {
    auto byte = [](float v) {
        return static_cast<uint8_t>(
            std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

inline Color UnpackColor(PackedColor p) {
    constexpr float k = 1.0f / 255.0f;
    return {p.r * k, p.g * k, p.b * k, p.a * k};
}

}  // namespace sip
