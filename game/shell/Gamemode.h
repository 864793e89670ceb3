/*
 * Numbers the three game modes for choosing groups and panels.
 */
#pragma once
#include <cstdint>

namespace game {

enum class Gamemode : int32_t { Normal = 0, Juice = 1, Buffet = 2 };

}  // namespace game
