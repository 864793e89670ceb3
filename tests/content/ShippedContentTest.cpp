#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "game/data/Catalogue.h"

using namespace game;

// The catalogue the game ships must load, and hold what the modes rely on.
TEST(ShippedContent, LoadsAndMeetsTheModesNeeds) {
    sip::Engine engine;  // the catalogue belongs to a run
    ASSERT_EQ(content::LoadGameContent(), "");
    auto& c = Catalogue::Shared();
    EXPECT_GE(c.List("bobaCups").size(), 10u);
    EXPECT_GE(c.List("bobaStraws").size(), 8u);
    EXPECT_GE(c.List("bobaToppings").size(), 20u);
    EXPECT_GE(c.List("bobaRecipes").size(), 20u);
    int locked = 0, twoColour = 0;
    for (auto* r : c.List("bobaRecipes")) {
        locked += r->itemLock;
        twoColour += static_cast<const BobaItemData*>(r)->tapperColors.size() == 2;
    }
    EXPECT_GT(locked, 0);
    EXPECT_GT(twoColour, 0);
    for (auto* name : {"juiceGlasses", "juiceFruits", "juiceToppings", "juiceDecors"})
        EXPECT_GE(c.List(name).size(), 3u) << name;  // each juice step offers three
    // Ids run 1, 2, 3... in list order.
    for (auto& name : c.ListNames()) {
        int expected = 1;
        for (auto* item : c.List(name)) EXPECT_EQ(item->itemId, expected++) << name;
    }
}
