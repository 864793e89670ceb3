#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "content/scenes/JuiceMode.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/data/Catalogue.h"
#include "game/juice/CupControllerJuice.h"
#include "game/juice/Fruit.h"
#include "support/SilentDevices.h"

using namespace game;

// What the juice flow relies on in the shipped content: enough of each kind, some locked and some
// free in every row (the glass row never offers the first glass), a template behind every item, a
// glass object for every glass the row can offer, and fruits that take long enough to blend.
TEST(JuiceContent, EveryRowHasItsItemsTemplatesAndGlasses) {
    sip::HeadlessHarness h;  // the catalogue belongs to a run
    ASSERT_EQ(content::LoadGameContent(), "");
    sip::test::AddSilentDevices(h);
    h.engine().AddSystem<sip::PhysicsWorld>();
    h.Boot("Home", [](sip::Scene& scene) { content::BuildJuiceMode(scene); });
    const struct {
        const char* list;
        size_t atLeast;
        bool templates;
    } rows[] = {{"juiceGlasses", 8, false},
                {"juiceFruits", 12, true},
                {"juiceToppings", 3, true},
                {"juiceDecors", 8, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.list);
        const auto& items = Catalogue::Shared().List(row.list);
        ASSERT_GE(items.size(), row.atLeast);
        int locked = 0, free = 0;
        bool first = true;
        for (const ItemData* item : items) {
            if (std::string(row.list) == "juiceGlasses" && first) {
                first = false;
                continue;
            }
            (item->itemLock ? locked : free)++;
            if (row.templates) {
                EXPECT_TRUE(item->itemTemplate) << item->name;
            }
        }
        EXPECT_GT(locked, 0);
        EXPECT_GT(free, 0);
    }
    auto* glasses = h.engine().FindObjectOfType<CupControllerJuice>(true);
    ASSERT_TRUE(glasses);
    for (const ItemData* glass : Catalogue::Shared().List("juiceGlasses")) {
        if (glass->itemId == 1) continue;
        ASSERT_LE(static_cast<size_t>(glass->itemId), glasses->listCup.size());
        EXPECT_TRUE(glasses->listCup[glass->itemId - 1]) << glass->name;
    }
    for (const ItemData* fruit : Catalogue::Shared().List("juiceFruits")) {
        auto* f = fruit->itemTemplate->GetComponent<Fruit>();
        ASSERT_TRUE(f) << fruit->name;
        EXPECT_EQ(f->fruitData, fruit);
        EXPECT_GT(f->duration, 1.0f) << fruit->name;
        EXPECT_NE(fruit->itemColor, sip::Color::White()) << fruit->name;
    }
}
