#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Color.h"

namespace sip {

// A drop's colour in four bytes: drops are many and their colour is only drawn, at eight bits a
// channel anyway.
struct PackedColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    static PackedColor From(const Color& c) {
        auto byte = [](float v) {
            return static_cast<uint8_t>(
                std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f));
        };
        return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
    Color Unpack() const {
        constexpr float k = 1.0f / 255.0f;
        return {r * k, g * k, b * k, a * k};
    }
};

}  // namespace sip
