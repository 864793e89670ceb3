#include "JuiceRig.h"

namespace juicetest {
namespace {

class OptionButtonTest : public JuiceRig {
  protected:
    void SetUp() override {
        JuiceRig::SetUp();
        Enter();
        Rows().OpenToppingOption(true);
        Rows().OpenFruitOption(true);
        h.log().Clear();
    }
    size_t Spawned(const char* spawner) { return h.Find(spawner)->transform().childCount(); }
    // Removes what was dropped, so the spawn area is free again.
    void ClearSpawn(const char* spawner) {
        for (sip::Transform* c : h.Find(spawner)->transform().children())
            h.engine().DestroyImmediate(c->gameObject());
        IngredientController::Instance()->isObjectInsde = false;
        FruitController::Instance()->isObjectInsde = false;
    }
    size_t Logged(const std::string& event) {
        size_t n = 0;
        for (auto& l : h.log().lines())
            if (l.find("FIREBASE EVENT : " + event + " ") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(OptionButtonTest, TenUsesThenARewardedRefill) {
    auto& button = *Rows().listItemJuiceToppings[0];
    const ItemData* item = button.GetItemData();
    ASSERT_NE(item, nullptr);
    for (int use = 1; use <= 10; ++use) {
        button.button->Click();
        EXPECT_EQ(button.currentCount, 10 - use);
        EXPECT_EQ(button.countText->text, std::to_string(10 - use));
        ClearSpawn("IngredientController");
    }
    // The tenth use still dropped its topping; now the count hides and the lock shows.
    EXPECT_FALSE(button.countText->gameObject()->activeSelf());
    EXPECT_TRUE(button.lockIcon->activeSelf());
    EXPECT_TRUE(ads->rewards.empty());
    Flow().OpenNextButton(false);
    size_t spawnedBefore = Spawned("IngredientController");
    button.button->Click();
    EXPECT_EQ(ads->rewards.size(), 1u);  // the refill is offered
    EXPECT_EQ(Logged("Gameplay_btn_topping_tap"), 11u);
    EXPECT_TRUE(NextShown());
    EXPECT_EQ(Spawned("IngredientController"), spawnedBefore);
    EXPECT_EQ(button.currentCount, 0);
    ASSERT_TRUE(ads->Reward());
    EXPECT_EQ(button.currentCount, 10);
    EXPECT_EQ(button.countText->text, "10");
    EXPECT_TRUE(button.countText->gameObject()->activeSelf());
    EXPECT_FALSE(button.lockIcon->activeSelf());
    // A later draw gives the button another item but not its uses back.
    button.TryUseItem(nullptr);
    Rows().OpenToppingOption(true);
    EXPECT_EQ(button.currentCount, 9);
}

TEST_F(OptionButtonTest, AFruitTapWhileTheSpawnAreaIsOccupiedSpendsNothing) {
    auto& button = *Rows().listItemJuiceFruits[0];
    button.button->Click();
    ASSERT_EQ(Spawned("FruitController"), 1u);
    h.Step(2);  // the physics step reports the fruit inside the spawn area
    ASSERT_TRUE(FruitController::Instance()->isObjectInsde);
    Flow().OpenNextButton(false);
    button.button->Click();
    EXPECT_EQ(button.currentCount, 9);
    EXPECT_EQ(Spawned("FruitController"), 1u);
    EXPECT_TRUE(NextShown());
    EXPECT_EQ(haptics->impacts(HapticKind::MediumImpact), 1);
    // Once it has fallen out, the next tap spawns.
    h.StepSeconds(1.0);
    EXPECT_FALSE(FruitController::Instance()->isObjectInsde);
    button.button->Click();
    EXPECT_EQ(button.currentCount, 8);
    EXPECT_EQ(Spawned("FruitController"), 2u);
}

// A glass with no room for another fruit's juice takes no fruit: a tap spends nothing, drops
// nothing, says the glass is full, and still lets the flow go on.
TEST_F(OptionButtonTest, AFruitTapOnAFullGlassSpendsNothingAndSaysSo) {
    auto& glasses = *CupControllerJuice::Instance();
    glasses.listCapacity.assign(glasses.listCup.size(), 12);
    ASSERT_GT(glasses.Capacity(), 0) << "no glass shown";
    emitter->particleCount = 100;
    emitter->StartEmitting();
    while (emitter->liveCount() < 12) h.Step();
    emitter->StopEmitting();
    ASSERT_TRUE(BlenderController::Instance()->IsGlassFull());
    struct Heard {
        int full = 0;
        void On(const Payload&) { ++full; }
    } heard;
    Observer::Instance()->AddObserver(StringCollection::EVENT_GLASS_FULL,
                                      CallBackObserver::Bind(&heard, &Heard::On));
    Flow().OpenNextButton(false);
    auto& button = *Rows().listItemJuiceFruits[0];
    button.button->Click();
    EXPECT_EQ(heard.full, 1);
    EXPECT_EQ(button.currentCount, 10);
    EXPECT_EQ(Spawned("FruitController"), 0u);
    EXPECT_TRUE(NextShown());
    // Toppings go on as before.
    Rows().listItemJuiceToppings[0]->button->Click();
    EXPECT_EQ(Spawned("IngredientController"), 1u);
    Observer::Instance()->RemoveObserver(StringCollection::EVENT_GLASS_FULL,
                                         CallBackObserver::Bind(&heard, &Heard::On));
}

// Hidden slots and locked items, on each kind of button: what a tap does before and after rewards.
TEST_F(OptionButtonTest, HiddenSlotsAndLockedItemsNeedTheirVideos) {
    struct Case {
        const char* row;
        ItemButtonJuiceGlasses* button;
        const char* event;
        bool selectsAfterUnlock;  // glasses and decorations are chosen by the unlock; others need a tap
    };
    DataManager::Instance()->lockedDecorIds = "3,4";
    Rows().OpenDecorOption(true);
    const Case cases[] = {
        {"fruits", Rows().listItemJuiceFruits[2].get(), "Gameplay_btn_fruit_tap", false},
        {"decors", Rows().listItemJuiceDecors[2].get(), "Gameplay_btn_Decor_tap", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ItemButtonJuiceGlasses& b = *c.button;
        const ItemData* item = b.GetItemData();
        ASSERT_NE(item, nullptr);
        ads->rewards.clear();
        h.log().Clear();
        int published = 0;
        struct Counter {
            int* n;
            void On(const Payload&) { ++*n; }
        } counter{&published};
        Observer::Instance()->AddObserver(ItemTopic(item->itemType),
                                          CallBackObserver::Bind(&counter, &Counter::On));
        b.button->Click();
        EXPECT_EQ(published, 0);
        EXPECT_EQ(Logged(c.event), 0u);
        ASSERT_EQ(ads->rewards.size(), 1u);
        // A video left early reveals nothing.
        ads->rewards.clear();
        EXPECT_TRUE(b.isOptional);
        b.button->Click();
        ASSERT_TRUE(ads->Reward());
        EXPECT_FALSE(b.isOptional);
        EXPECT_TRUE(b.image->enabled());
        EXPECT_FALSE(b.lockText->activeSelf());
        EXPECT_EQ(published, 0);  // revealing selects nothing
        // The revealed item is locked (the draw puts locked items last while any remain).
        ASSERT_TRUE(b.isItemLock());
        EXPECT_TRUE(b.lockIcon->activeSelf());
        b.button->Click();
        EXPECT_EQ(Logged(c.event), 1u);
        EXPECT_EQ(published, 0);
        ASSERT_TRUE(ads->Reward());
        EXPECT_FALSE(b.isItemLock());
        EXPECT_FALSE(b.lockIcon->activeSelf());
        EXPECT_EQ(published, c.selectsAfterUnlock ? 1 : 0);
        Observer::Instance()->RemoveObserver(ItemTopic(item->itemType),
                                             CallBackObserver::Bind(&counter, &Counter::On));
    }
}

TEST_F(OptionButtonTest, ARewardArrivingAfterTheButtonIsGoneDoesNothing) {
    auto* b = Rows().listItemJuiceFruits[2].get();
    b->button->Click();
    ASSERT_EQ(ads->rewards.size(), 1u);
    h.engine().DestroyImmediate(b->gameObject());
    EXPECT_TRUE(ads->Reward());  // no crash, nothing to reveal
}

// Back or Again while a fruit still sits in the spawn area must not block the next one.
TEST_F(OptionButtonTest, RemovingAFruitInTheSpawnAreaFreesIt) {
    Rows().listItemJuiceFruits[0]->button->Click();
    h.Step(2);
    ASSERT_TRUE(FruitController::Instance()->isObjectInsde);
    FruitController::Instance()->Clean();
    h.Step(3);
    EXPECT_FALSE(FruitController::Instance()->isObjectInsde);
}

}  // namespace
}  // namespace juicetest
