#pragma once
#include <cstdint>

namespace game {

// The two zoom presets: the close view of the menu and the bubble-tea mode, the wide one of the blender.
enum class ZoomType : int32_t { In = 0, Out = 1 };

}  // namespace game
