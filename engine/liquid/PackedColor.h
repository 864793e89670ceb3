#pragma once
#include <cstdint>

namespace sip {

// A drop's colour in four bytes (RGBA, eight bits a channel): drops are many and their colour is
// only drawn, at eight bits a channel anyway. Conversions to the engine's colours live above the
// solver (engine/liquidscene/DropColor.h).
struct PackedColor {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    bool operator==(const PackedColor&) const = default;
};

}  // namespace sip
