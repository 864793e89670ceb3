/*
 * Names the two ways of choosing a background picture.
 */
#pragma once
#include <cstdint>

namespace game {

enum class BackgroundType : int32_t { Default = 0, Random = 1 };

}  // namespace game
