#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/ItemData.h"

namespace game {

// Every catalogue list of the game, loaded from the JSON files of a folder. Each file holds one list:
//   {"list": "bobaRecipes", "type": "Boba", "items": [{"name": "Boba_01", "id": 1, "locked": false,
//     "sprite": "boba/recipes/recipe_01.svg", "template": "Topping_01", "color": "#ff8800",
//     "tapperColors": ["#c58b5a"], "additionalCup": 1}]}
// Ids run 1, 2, 3... in list order (cup objects are found by id - 1). Recipes name their cup by id
// in the list "additionalCupList" names (default "bobaCups").
class Catalogue {
  public:
    // Loads every *.json of `folder` in name order. Returns an empty text on success, otherwise one
    // line naming the file, the item and the field at fault (nothing is kept then).
    std::string Load(const std::string& folder);
    // The largest catalogue file read (a list of a few dozen records is far smaller).
    static constexpr size_t kMaxFileBytes = 1u << 20;
    // Adds one list from JSON text (tests, tools); same checks and error text as Load.
    std::string LoadText(const std::string& fileName, const std::string& text);

    const std::vector<const ItemData*>& List(const std::string& name) const;
    bool HasList(const std::string& name) const { return lists_.count(name) != 0; }
    std::vector<std::string> ListNames() const;
    // The first record of `type` with `itemId` in list `name`, or null.
    const ItemData* Find(const std::string& name, int32_t itemId) const;

    // The records of a list for content to complete (template objects are bound per engine run).
    std::vector<ItemData*> MutableList(const std::string& name);

    // The catalogue the running game loaded (set by content at start); one per engine.
    static Catalogue& Shared();

  private:
    std::map<std::string, std::vector<const ItemData*>> lists_;
    std::vector<std::unique_ptr<ItemData>> records_;
};

}  // namespace game
