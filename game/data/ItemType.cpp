/*
 * Gives each item type its name, the bus topic built from that name, and its analytics event, so
 * changing a name here also changes the topic that publishers and observers meet on.
 */
#include "game/data/ItemType.h"

#include "game/core/StringCollection.h"

namespace game {

std::string ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::Cup:
            return "Cup";
        case ItemType::Straw:
            return "Straw";
        case ItemType::Topping:
            return "Topping";
        case ItemType::Boba:
            return "Boba";
        case ItemType::Fruit:
            return "Fruit";
        case ItemType::Decor:
            return "Decor";
    }
    // A value outside the named types gives its decimal digits, so 7 becomes "7".
    return std::to_string(static_cast<int32_t>(type));
}

std::optional<ItemType> ItemTypeFromName(std::string_view name) {
    // Tries values 0 to 5 against ItemTypeName, matching case exactly; a type added after Decor is
    // not found until this bound is raised.
    for (int i = 0; i <= 5; ++i)
        if (ItemTypeName(static_cast<ItemType>(i)) == name) return static_cast<ItemType>(i);
    return std::nullopt;
}

std::string ItemTopic(ItemType type) {
    return std::string(StringCollection::EVENT_ITEM_BUTTON_CLICK) + "_" + ItemTypeName(type);
}

const char* ItemTapEvent(ItemType type) {
    switch (type) {
        case ItemType::Cup:
            return StringCollection::GAMEPLAY_BTN_GLASSES_TAP;
        case ItemType::Straw:
            return StringCollection::GAMEPLAY_BTN_STRAW_TAP;
        case ItemType::Topping:
            return StringCollection::GAMEPLAY_BTN_TOPPING_TAP;
        case ItemType::Fruit:
            return StringCollection::GAMEPLAY_BTN_FRUIT_TAP;
        case ItemType::Decor:
            return StringCollection::GAMEPLAY_BTN_DECOR_TAP;
        // Boba shares the empty string with values outside the enum.
        case ItemType::Boba:
            break;
    }
    return "";
}

}  // namespace game
