#include <map>
#include <set>

#include "JuiceRig.h"

namespace juicetest {
namespace {

class SelectionDrawTest : public JuiceRig {
  protected:
    template <class B>
    std::vector<const ItemData*> Offered(const std::vector<Handle<B>>& row) {
        std::vector<const ItemData*> offered;
        for (auto& b : row) offered.push_back(b->GetItemData());
        return offered;
    }
    bool Locked(const ItemData* item) {
        return DataManager::Instance()->IsItemLocked(item->itemType, item->itemId);
    }
};

// Over many draws with a fixed seed: slot 0 is always unlocked, the three slots never repeat, and
// slots 1 and 2 offer locked items while any remain (glasses only about half the time).
TEST_F(SelectionDrawTest, DrawRulesHoldOverManyDraws) {
    Enter();
    auto& rows = Rows();
    constexpr int kDraws = 2000;
    struct Tally {
        int slot0Locked = 0, repeats = 0, empty = 0;
        int locked[3] = {0, 0, 0};
    };
    std::map<std::string, Tally> tally;
    std::map<int, int> glassSlot0;
    auto count = [&](const std::string& row, const std::vector<const ItemData*>& offered) {
        Tally& t = tally[row];
        std::set<const ItemData*> distinct(offered.begin(), offered.end());
        if (distinct.size() != offered.size()) ++t.repeats;
        for (int i = 0; i < 3; ++i) {
            if (!offered[i]) {
                ++t.empty;
                continue;
            }
            if (Locked(offered[i])) ++t.locked[i];
        }
        if (offered[0] && Locked(offered[0])) ++t.slot0Locked;
    };
    for (int i = 0; i < kDraws; ++i) {
        rows.OpenGlassOption(true);
        count("glasses", Offered(rows.listItemJuiceGlasses));
        ++glassSlot0[rows.listItemJuiceGlasses[0]->GetItemData()->itemId];
        rows.OpenFruitOption(true);
        count("fruits", Offered(rows.listItemJuiceFruits));
        rows.OpenToppingOption(true);
        count("toppings", Offered(rows.listItemJuiceToppings));
        rows.OpenDecorOption(true);
        count("decors", Offered(rows.listItemJuiceDecors));
    }
    for (auto& [row, t] : tally) {
        SCOPED_TRACE(row);
        EXPECT_EQ(t.slot0Locked, 0);
        EXPECT_EQ(t.repeats, 0);
        EXPECT_EQ(t.empty, 0);
    }
    // Fruits 5 and 6 are locked: one for each of slots 1 and 2, every time.
    EXPECT_EQ(tally["fruits"].locked[1], kDraws);
    EXPECT_EQ(tally["fruits"].locked[2], kDraws);
    // One locked topping and one locked decoration: slot 1 takes it, slot 2 gets an unlocked one.
    for (const char* row : {"toppings", "decors"}) {
        EXPECT_EQ(tally[row].locked[1], kDraws) << row;
        EXPECT_EQ(tally[row].locked[2], 0) << row;
    }
    // Glasses: a fair coin per slot. Slot 2 only finds a locked glass left when slot 1 took none or
    // there are two (4 and 6): P = 1/2 for slot 1 and 1/2 for slot 2 as well.
    for (int slot : {1, 2}) {
        double share = double(tally["glasses"].locked[slot]) / kDraws;
        EXPECT_NEAR(share, 0.5, 0.05) << "slot " << slot;
    }
    // The first catalogue glass is never offered; every unlocked one leads the row sometimes.
    EXPECT_EQ(glassSlot0.count(1), 0u);
    for (int id : {2, 3, 5}) EXPECT_GT(glassSlot0[id], kDraws / 6) << id;
    EXPECT_EQ(glassSlot0.count(4) + glassSlot0.count(6), 0u);
}

TEST_F(SelectionDrawTest, OpeningTheGlassRowSelectsItsFirstSlotAndShowsNext) {
    Enter();
    const ItemData* first = Rows().listItemJuiceGlasses[0]->GetItemData();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ShownGlass(), first->itemId);
    EXPECT_TRUE(NextShown());
    EXPECT_TRUE(Rows().holderGlasses->activeSelf());
    EXPECT_FALSE(Rows().holderFruits->activeSelf());
    // The hidden third slot shows its caption and lock, not the picture.
    auto& hidden = *Rows().listItemJuiceGlasses[2];
    EXPECT_TRUE(hidden.isOptional);
    EXPECT_TRUE(hidden.lockText->activeSelf());
    EXPECT_TRUE(hidden.lockIcon->activeSelf());
    EXPECT_FALSE(hidden.image->enabled());
}

TEST_F(SelectionDrawTest, TooFewCandidatesLeaveTheLastSlotsWithTheirEarlierItems) {
    Enter();
    auto& rows = Rows();
    rows.OpenDecorOption(true);
    const ItemData* before = rows.listItemJuiceDecors[2]->GetItemData();
    ASSERT_NE(before, nullptr);
    DataManager::Instance()->dataListDecors = {Item(decors, 1), Item(decors, 3)};
    rows.OpenDecorOption(true);
    EXPECT_EQ(rows.listItemJuiceDecors[0]->GetItemData(), Item(decors, 1));
    EXPECT_EQ(rows.listItemJuiceDecors[1]->GetItemData(), Item(decors, 3));
    EXPECT_EQ(rows.listItemJuiceDecors[2]->GetItemData(), before);
}

TEST_F(SelectionDrawTest, CheatRevealsHiddenSlotsButKeepsLocks) {
    DataManager::Instance()->cheat = true;
    Enter();
    Rows().OpenFruitOption(true);
    auto& hidden = *Rows().listItemJuiceFruits[2];
    EXPECT_FALSE(hidden.isOptional);
    EXPECT_TRUE(hidden.image->enabled());
    EXPECT_FALSE(hidden.lockText->activeSelf());
    EXPECT_TRUE(hidden.lockIcon->activeSelf());  // fruits 5 and 6 are locked
    EXPECT_TRUE(hidden.countText->gameObject()->activeSelf());
    EXPECT_FALSE(Rows().listItemJuiceFruits[0]->lockIcon->activeSelf());
}

}  // namespace
}  // namespace juicetest
