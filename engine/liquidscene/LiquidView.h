/*
 * Reads drops through one base pointer and one byte stride per attribute, so the same accessors
 * serve three separate arrays and a single array of structs. The constructor picks the strides and
 * the colour format; after that an access is base plus index times stride, with no bounds check
 * and no ownership of the storage.
 */
#pragma once
#include <algorithm>
#include <cstddef>
#include <glm/vec2.hpp>
#include <span>

#include "engine/core/Color.h"
#include "engine/liquid/PackedColor.h"
#include "engine/liquidscene/DropColor.h"
#include "engine/liquidscene/LiquidDrop.h"

namespace sip {

// Read access to liquid particles where they are stored: the solver's flat arrays or a list of
// LiquidDrop, without copying. Valid while the storage is untouched (draw it in the same frame).
class LiquidView {
  public:
    LiquidView() = default;
    // The shortest span sets the count, so an index below size() is valid in all three arrays: 10
    // positions, 10 radii and 8 colours give a view of 8.
    LiquidView(std::span<const glm::vec2> positions, std::span<const float> radii,
               std::span<const PackedColor> colors)
        : count_(std::min({positions.size(), radii.size(), colors.size()})),
          position_(reinterpret_cast<const char*>(positions.data())),
          radius_(reinterpret_cast<const char*>(radii.data())),
          color_(reinterpret_cast<const char*>(colors.data())),
          positionStride_(sizeof(glm::vec2)),
          radiusStride_(sizeof(float)),
          colorStride_(sizeof(PackedColor)),
          packed_(true) {}
    // Each base pointer starts at its field inside the first drop and steps by the whole struct,
    // so index 2 lands on the same field two drops further on.
    explicit LiquidView(std::span<const LiquidDrop> drops)
        : count_(drops.size()),
          position_(reinterpret_cast<const char*>(drops.data()) + offsetof(LiquidDrop, position)),
          radius_(reinterpret_cast<const char*>(drops.data()) + offsetof(LiquidDrop, radius)),
          color_(reinterpret_cast<const char*>(drops.data()) + offsetof(LiquidDrop, color)),
          positionStride_(sizeof(LiquidDrop)),
          radiusStride_(sizeof(LiquidDrop)),
          colorStride_(sizeof(LiquidDrop)) {}

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const glm::vec2& position(size_t i) const {
        return *reinterpret_cast<const glm::vec2*>(position_ + i * positionStride_);
    }
    float radius(size_t i) const { return *reinterpret_cast<const float*>(radius_ + i * radiusStride_); }
    // Returned by value because a packed colour is expanded on the way out and has no Color in
    // storage to refer to.
    Color color(size_t i) const {
        const char* at = color_ + i * colorStride_;
        return packed_ ? UnpackColor(*reinterpret_cast<const PackedColor*>(at))
                       : *reinterpret_cast<const Color*>(at);
    }

  private:
    size_t count_ = 0;
    const char* position_ = nullptr;
    const char* radius_ = nullptr;
    const char* color_ = nullptr;
    size_t positionStride_ = 0, radiusStride_ = 0, colorStride_ = 0;
    bool packed_ = false;  // the solver's four-byte colours, else Color
};

}  // namespace sip
