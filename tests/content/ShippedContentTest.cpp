#include <gtest/gtest.h>

#include <algorithm>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/harness/HeadlessHarness.h"
#include "game/data/Catalogue.h"
#include "game/data/DataManager.h"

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

// The shipped lock strings are the truth: an item flagged otherwise shows the wrong lock icon until
// its first refresh. A recipe is locked under its cup's id, in the cups' string.
TEST(ShippedContent, LockFlagsAgreeWithTheShippedLockStrings) {
    sip::HeadlessHarness h;
    ASSERT_EQ(content::LoadGameContent(), "");
    h.Boot("Home", [](sip::Scene&) {
        content::FillDataManager(*sip::GameObject::Create("DataManager")->AddComponent<DataManager>());
    });
    const DataManager* dm = DataManager::Instance();
    ASSERT_TRUE(dm);
    auto& c = Catalogue::Shared();
    ASSERT_GE(c.ListNames().size(), 9u);
    for (auto& name : c.ListNames()) {
        for (auto* item : c.List(name)) {
            int lockId = item->itemId;
            if (item->itemType == ItemType::Boba)
                lockId = static_cast<const BobaItemData*>(item)->additionalCup->itemId;
            EXPECT_EQ(item->itemLock, dm->IsItemLocked(item->itemType, lockId)) << name << " " << item->name;
        }
    }
}

// Item lists sort by asset name in text order, and that must be id order (so no 1, 10, 11, ..., 2);
// the pictures are named the same way.
TEST(ShippedContent, TextOrderOfNamesIsIdOrder) {
    sip::Engine engine;
    ASSERT_EQ(content::LoadGameContent(), "");
    auto& c = Catalogue::Shared();
    for (auto field : {&ItemData::name, &ItemData::itemSprite}) {
        for (auto& name : c.ListNames()) {
            std::vector<const ItemData*> sorted = c.List(name);
            std::stable_sort(sorted.begin(), sorted.end(),
                             [field](const ItemData* a, const ItemData* b) { return a->*field < b->*field; });
            int expected = 1;
            for (auto* item : sorted) EXPECT_EQ(item->itemId, expected++) << name << " " << item->*field;
        }
    }
}
