#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class ItemType : int32_t { Cup = 0, Straw = 1, Topping = 2, Boba = 3, Fruit = 4, Decor = 5 };

// "Cup", "Straw", ...; empty for a value outside the six.
std::string ItemTypeName(ItemType type);
std::optional<ItemType> ItemTypeFromName(std::string_view name);
// The bus topic that carries taps of items of this type: "OnItemButtonClick_Cup".
std::string ItemTopic(ItemType type);
// The analytics event of a tap on a plain item of this type; "" for a recipe.
const char* ItemTapEvent(ItemType type);

}  // namespace game
