#include "JuiceRig.h"

namespace juicetest {
namespace {

class JuiceFlowTest : public JuiceRig {
  protected:
    void SetUp() override {
        JuiceRig::SetUp();
        Enter();
    }
    // Clicks in code, without a touch, so it does not depend on what lies under a finger.
    void Next() { Flow().buttonNext->Click(); }
    void ShowNext() { Observer::Instance()->Notify(StringCollection::EVENT_SHOW_BUTTON_NEXT); }
    // Advances to `step` the way a player does: every step's Next shown by its own source.
    void AdvanceTo(int step) {
        // Moves forward only: asking for a step already reached does nothing. The target must not
        // exceed 9, because the counter stops there and the loop would not end. At step 7 a
        // decoration is chosen only if there is none yet, which leaves a test free to publish its
        // own beforehand.
        while (Flow().progressCounter < step) {
            // Choosing the decoration is what closes its row.
            if (Flow().progressCounter == 7 && DecorController::Instance()->transform().childCount() == 0)
                Publish(ItemType::Decor, Item(decors, 1));
            ShowNext();
            Next();
        }
    }
    glm::vec3 CameraAt() { return Camera::main()->transform().position(); }
};

TEST_F(JuiceFlowTest, NextPressedTwiceCannotSkipAStep) {
    ASSERT_TRUE(NextShown());
    // Two real presses on the same spot. The first one hides Next, so the second finds no button
    // there: the counter stays at 1 and one advertisement is asked for.
    for (int press = 0; press < 2; ++press) {
        h.TouchDown(0, 540.0f + 400.0f, 960.0f + 800.0f);
        h.Step();
        h.TouchUp(0);
        h.Step();
    }
    EXPECT_EQ(Flow().progressCounter, 1);
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_FALSE(NextShown());
    // Step 1: nothing tapped, Next stays hidden; one usable fruit tap shows it.
    h.Step(5);
    EXPECT_FALSE(NextShown());
    Rows().listItemJuiceFruits[0]->button->Click();
    EXPECT_TRUE(NextShown());
}

// What each step shows once entered: the open row, the overlays, the blender and the view.
TEST_F(JuiceFlowTest, EveryStepShowsItsOwnRowOverlayAndView) {
    // Blender tells whether the jar is shown, mixing whether a hold may run it, and tilt what
    // GravityManager reports. Steps 1 to 4 are two rounds of choosing fruit and then blending, 5
    // and 6 two rounds of toppings. From step 5 on the jar is gone and the view goes down to y =
    // -5 and closes in from size 15 to 10.
    struct Step {
        int step;
        const char* row;  // the open row, or ""
        bool hold, enjoy, again, blender, mixing, tilt;
        float cameraY, cameraSize;
    };
    const Step steps[] = {
        {0, "holderGlasses", false, false, false, true, false, false, 0.0f, 15.0f},
        {1, "holderFruits", false, false, false, true, false, false, 0.0f, 15.0f},
        {2, "", true, false, false, true, true, false, 0.0f, 15.0f},
        {3, "holderFruits", false, false, false, true, false, false, 0.0f, 15.0f},
        {4, "", true, false, false, true, true, false, 0.0f, 15.0f},
        {5, "holderToppings", false, false, false, false, false, false, -5.0f, 10.0f},
        {6, "holderToppings", false, false, false, false, false, false, -5.0f, 10.0f},
        {7, "holderDecors", false, false, false, false, false, false, -5.0f, 10.0f},
        {8, "", false, true, false, false, false, true, -5.0f, 10.0f},
        {9, "", false, false, true, false, false, false, -5.0f, 10.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(s.step));
        // One run passes through all the rows, so they must stand in rising order of step.
        AdvanceTo(s.step);
        // All four rows are looked at, so the named one must be open and the other three closed.
        // An empty name asks for all four to be closed.
        for (const char* row : {"holderGlasses", "holderFruits", "holderToppings", "holderDecors"})
            EXPECT_EQ(h.Find(row, true)->activeSelf(), std::string(row) == s.row) << row;
        EXPECT_EQ(Flow().objectHold->activeSelf(), s.hold);
        EXPECT_EQ(Flow().objectEnjoy->activeSelf(), s.enjoy);
        EXPECT_EQ(Flow().objectAgain->activeSelf(), s.again);
        EXPECT_EQ(blenderObject->activeSelf(), s.blender);
        EXPECT_EQ(blender->allowMixing, s.mixing);
        EXPECT_EQ(GravityManager::Instance()->IsRegravity(), s.tilt);
        EXPECT_FLOAT_EQ(CameraAt().y, s.cameraY);
        EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, s.cameraSize);
    }
    // Finished: nothing shows Next any more, and Next itself does nothing but ask for an ad.
    ShowNext();
    EXPECT_FALSE(NextShown());
    int ads0 = ads->interstitials;
    // Called directly, as the button is hidden by now.
    Flow().OnNextButtonClickHandler();
    EXPECT_EQ(Flow().progressCounter, 9);
    EXPECT_EQ(ads->interstitials, ads0 + 1);
}

// A full glass says so while fruits go into it (steps 1 to 4), in place of the hold hint, until Next;
// in the other steps the word is not needed and nothing shows.
TEST_F(JuiceFlowTest, AFullGlassSaysSoWhileFruitsAreChosenAndBlended) {
    for (int step = 0; step <= 9; ++step) {
        SCOPED_TRACE(step);
        AdvanceTo(step);
        Observer::Instance()->Notify(StringCollection::EVENT_GLASS_FULL);
        const bool fruitStep = step >= 1 && step <= 4;
        EXPECT_EQ(Flow().objectFull->activeSelf(), fruitStep);
        EXPECT_FALSE(fruitStep && Flow().objectHold->activeSelf());
        if (step == 9) break;
        ShowNext();
        Next();
        EXPECT_FALSE(Flow().objectFull->activeSelf());
    }
    Flow().buttonAgain->Click();
    EXPECT_FALSE(Flow().objectFull->activeSelf());
}

// The juice blends at its step's rate: the flow hands each step's `mixing` to the blender's spout
// as the step begins (steps past the list keep its last rate).
TEST_F(JuiceFlowTest, EachStepBlendsTheJuiceAtItsOwnRate) {
    Flow().stepMixing = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f};
    Flow().ResetUI();
    for (int step = 0; step <= 9; ++step) {
        AdvanceTo(step);
        EXPECT_FLOAT_EQ(emitter->mixing, static_cast<float>(std::min(step, 4))) << step;
    }
    Flow().stepMixing.clear();
    Flow().ResetUI();
    EXPECT_FLOAT_EQ(emitter->mixing, 0.0f);
}

TEST_F(JuiceFlowTest, TheSecondToppingRoundDrawsAgainAndKeepsWhatIsInTheGlass) {
    AdvanceTo(5);
    Rows().listItemJuiceToppings[0]->button->Click();
    ASSERT_EQ(IngredientController::Instance()->transform().childCount(), 1u);
    ShowNext();
    Next();
    EXPECT_EQ(Flow().progressCounter, 6);
    EXPECT_TRUE(Rows().holderToppings->activeSelf());
    EXPECT_EQ(IngredientController::Instance()->transform().childCount(), 1u);
}

TEST_F(JuiceFlowTest, BackWhileBlendingThenReenteringStartsOverWithTheBlenderIdle) {
    AdvanceTo(2);
    // The row of fruit buttons is closed at this step, but the spawner listens to the topic and
    // not to the row.
    Publish(ItemType::Fruit, Item(fruits, 1));
    h.StepSeconds(1.2);
    HoldScene(0.3);
    ASSERT_TRUE(blender->isAnimating);
    ASSERT_TRUE(emitter->emitting());
    // Cleared so that the line found below can only come from the Back press.
    h.log().Clear();
    Flow().buttonBack->Click();
    EXPECT_TRUE(h.log().Contains("[info] FIREBASE EVENT : Gameplay_btn_back_tap / paramKey: / paramValue:"));
    EXPECT_FALSE(world->activeSelf());
    EXPECT_TRUE(Playing().empty());
    EXPECT_FALSE(AudioManager::Instance()->isVibrateContinuouslyChoke);
    EXPECT_FALSE(emitter->emitting());
    EXPECT_EQ(Flow().progressCounter, 2);  // Back leaves the counter
    Release();
    // The panel is put away here so that Enter turns it on anew.
    panel->SetActive(false);
    Enter();
    EXPECT_EQ(Flow().progressCounter, 0);
    EXPECT_FALSE(blender->allowMixing);
    EXPECT_EQ(emitter->liveCount(), 0);
    EXPECT_EQ(FruitController::Instance()->transform().childCount(), 0u);
    EXPECT_TRUE(NextShown());
    // Back at the first step mixing is off, so the same hold that ran the blender before now does
    // nothing.
    HoldScene(0.2);
    EXPECT_FALSE(blender->isAnimating);
    Release();
}

TEST_F(JuiceFlowTest, AgainClearsTheDrinkAndStartsOverWithANewGlass) {
    AdvanceTo(1);
    Publish(ItemType::Fruit, Item(fruits, 2));
    AdvanceTo(2);
    h.StepSeconds(1.2);
    // Pours some liquid, so that there is something for Again to clear.
    HoldScene(0.5);
    Release();
    ASSERT_GT(emitter->liveCount(), 0);
    AdvanceTo(5);
    Publish(ItemType::Topping, Item(toppings, 1));
    // On the way AdvanceTo adds a decoration at step 7. The drink then consists of liquid, a
    // topping and a decoration, all of which Again has to remove.
    AdvanceTo(9);
    h.Step();
    ASSERT_EQ(DecorController::Instance()->transform().childCount(), 1u);
    int impacts = haptics->impacts(HapticKind::HeavyImpact);
    Flow().buttonAgain->Click();
    h.Step();
    EXPECT_EQ(Flow().progressCounter, 0);
    EXPECT_EQ(emitter->liveCount(), 0);
    EXPECT_EQ(IngredientController::Instance()->transform().childCount(), 0u);
    EXPECT_EQ(DecorController::Instance()->transform().childCount(), 0u);
    EXPECT_EQ(FruitController::Instance()->transform().childCount(), 0u);
    EXPECT_TRUE(blenderObject->activeSelf());
    EXPECT_EQ(CameraAt(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 15.0f);
    EXPECT_FALSE(Flow().objectAgain->activeSelf());
    // The row is drawn at random, so the glass is compared with the row's first button instead of
    // a fixed id.
    EXPECT_EQ(ShownGlass(), Rows().listItemJuiceGlasses[0]->GetItemData()->itemId);
    EXPECT_EQ(haptics->impacts(HapticKind::HeavyImpact), impacts + 1);  // the new glass
    EXPECT_TRUE(NextShown());
}

}  // namespace
}  // namespace juicetest
