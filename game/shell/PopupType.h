/*
 * Names the three popups that can be opened by kind.
 */
#pragma once
#include <cstdint>

namespace game {

enum class PopupType : int32_t { RateUs = 0, ChooseBoba = 1, Policy = 2 };

}  // namespace game
