#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/data/ItemType.h"

namespace game {

// One catalogue record: a cup or glass, straw, topping, recipe, fruit or decoration. Records are
// content, loaded at start and never created while playing.
struct ItemData {
    virtual ~ItemData() = default;

    std::string name;  // the asset name; lists sort by it
    ItemType itemType = ItemType::Cup;
    int32_t itemId = 0;
    bool itemLock = false;
    std::string itemSprite;                     // picture under content/art
    sip::Handle<sip::GameObject> itemTemplate;  // object spawned when picked (in the template scene)
    std::string itemTemplateName;               // the template's name, resolved by content
    sip::Color itemColor;
};

// Bubble-tea toppings with these ids are ice: they fall with the ice sound and fill the ice menu.
inline constexpr int32_t kFirstIceToppingId = 13;
inline constexpr int32_t kLastIceToppingId = 17;
inline constexpr bool IsIceTopping(int32_t itemId) {
    return itemId >= kFirstIceToppingId && itemId <= kLastIceToppingId;
}

// A bubble-tea recipe: one or two dispenser colours and the cup it comes in.
struct BobaItemData : ItemData {
    std::vector<sip::Color> tapperColors;
    const ItemData* additionalCup = nullptr;
    std::map<std::string, std::string> title;  // the name on its tile, by language code ("en", "ja")
    // How fast its poured colours blend where they touch: the share of a difference that evens
    // out a second (0: they stay in layers).
    float mixing = 0.0f;
};

// The most a `mixing` may be: past about half the physics rate a pair evens out in one step anyway.
inline constexpr float kMostMixing = 60.0f;

}  // namespace game
