/*
 * Drives the blender of the JuiceRig scene by touch in simulated time and checks what a player
 * would notice: sound, vibration, liquid and the way fruit is used up. SetUp enters the mode and
 * allows mixing directly, without walking the flow to a blending step. A typical test drops fruit,
 * holds a finger on a free spot to run the blender, then lifts it. Running and AtRest sum up the
 * two states, while nextShown counts the events that ask for the Next button.
 */
#include "JuiceRig.h"

namespace juicetest {
namespace {

class BlenderTest : public JuiceRig {
  protected:
    void SetUp() override {
        JuiceRig::SetUp();
        Enter();
        Observer::Instance()->AddObserver(StringCollection::EVENT_SHOW_BUTTON_NEXT,
                                          CallBackObserver::Bind(this, &BlenderTest::OnNext));
        // Entering leaves the mode at its first step, where mixing is off, so a hold would start
        // nothing without this.
        blender->SetAllowMixing(true);
    }
    void TearDown() override {
        Observer::Instance()->RemoveObserver(StringCollection::EVENT_SHOW_BUTTON_NEXT,
                                             CallBackObserver::Bind(this, &BlenderTest::OnNext));
    }
    void OnNext(const Payload&) { ++nextShown; }
    // Drops fruit `id` and lets it settle in the jar.
    GameObject* DropFruit(int id) {
        Publish(ItemType::Fruit, Item(fruits, id));
        // Publishing spawns the fruit within the call. It is the last child at this moment, so it
        // has to be picked up before another one is dropped.
        auto& spawned = FruitController::Instance()->transform();
        GameObject* fruit = spawned.GetChild(spawned.childCount() - 1)->gameObject();
        // Time for the fall from the spawn point at y = 4 into the jar at the origin.
        h.StepSeconds(1.5);
        return fruit;
    }
    bool Running() {
        // The list of playing sources is compared whole, so any further sound still playing makes
        // this false.
        return AudioManager::Instance()->isVibrateContinuouslyChoke &&
               Playing() == std::vector<std::string>{"sound_blender_mixing loop"};
    }
    bool AtRest() {
        // Positions are compared exactly: blender and slicer must be back on the spots where the
        // rig put them, not merely near. The tween count takes no object, so a tween running
        // elsewhere fails this too.
        return blenderObject->transform().position() == glm::vec3(0.0f) &&
               slicer->transform().position() == glm::vec3(0.0f, 1.0f, 0.0f) && !Running() &&
               !emitter->emitting() && Tweens::activeCount() == 0;
    }
    int nextShown = 0;
};

TEST_F(BlenderTest, HoldingAnEmptyJarRunsTheEffectsButPoursNothing) {
    HoldScene(0.5);
    EXPECT_TRUE(Running());
    EXPECT_EQ(nextShown, 1);  // once per start of running, not per frame
    EXPECT_NE(blade->transform().rotation(), 0.0f);
    EXPECT_EQ(emitter->emittedCount(), 0);
    Release();
    EXPECT_TRUE(AtRest());
    HoldScene(0.1);
    EXPECT_EQ(nextShown, 2);
    Release();
}

TEST_F(BlenderTest, AFruitThatFellInWhileIdleIsBlendedInItsColourOnlyWhileHeld) {
    GameObject* fruit = DropFruit(2);
    ASSERT_LT(fruit->transform().position().y, 0.0f);  // lying in the jar
    EXPECT_EQ(emitter->emittedCount(), 0);
    HoldScene(0.4);
    EXPECT_EQ(blender->currentFruitObject.get(), fruit);
    EXPECT_EQ(emitter->GetFillColor(), Item(fruits, 2)->itemColor);
    // Once blending begins the fruit has no body, so gravity and the jar's walls no longer move
    // it.
    EXPECT_FALSE(fruit->GetComponent<Rigidbody2D>());
    int poured = emitter->emittedCount();
    EXPECT_GT(poured, 0);
    float clock = blender->currentCounter;
    glm::vec3 where = fruit->transform().position();
    // Releasing stops the liquid at once and keeps the fruit where it is, clock and all.
    Release();
    EXPECT_FALSE(emitter->emitting());
    // Read again because Release runs one more frame, in which the count may have grown.
    poured = emitter->emittedCount();
    h.StepSeconds(0.5);
    EXPECT_EQ(emitter->emittedCount(), poured);
    EXPECT_FLOAT_EQ(blender->currentCounter, clock);
    EXPECT_EQ(fruit->transform().position(), where);
    // Holding again carries on with the same fruit, still drawn towards the blade.
    HoldScene(0.2);
    EXPECT_GT(blender->currentCounter, clock);
    EXPECT_GT(emitter->emittedCount(), poured);
    // The blade sits at the origin, so the length of the position is the distance to it.
    EXPECT_LT(glm::length(fruit->transform().position()), glm::length(where));
    Release();
}

TEST_F(BlenderTest, TwoFruitsAreBlendedInTurnEachInItsOwnColour) {
    GameObject* first = DropFruit(1);
    // Fruits 1 and 3 have different colours in the rig, so the emitter's fill tells which of the
    // two is being blended.
    Handle<GameObject> second = DropFruit(3);
    EXPECT_EQ(Plays("sound_fruit_drop"), 2);  // one knock each, however they tumble
    HoldScene(0.5);
    ASSERT_EQ(blender->currentFruitObject.get(), first);
    // Duration 1 s: done after 0.75 s of blending, removed a second later; only then the next.
    HoldScene(0.5);
    // When blending ends the script handle is cleared, but the object handle stays until removal.
    // That pair of states marks the one-second wait.
    EXPECT_FALSE(blender->currentFruitScript);
    EXPECT_EQ(blender->currentFruitObject.get(), first);
    EXPECT_FALSE(emitter->emitting());
    // The finger has been down for 1.0 s, and this makes 2.1 s. The first fruit goes at about 1.75
    // s, so the second is then some 0.35 s into its own turn.
    h.StepSeconds(1.1);
    EXPECT_EQ(blender->currentFruitObject.get(), second.get());
    EXPECT_EQ(emitter->GetFillColor(), Item(fruits, 3)->itemColor);
    EXPECT_TRUE(emitter->emitting());
    Release();
}

TEST_F(BlenderTest, AFruitTooShortToBlendPoursNothingAndGoesASecondLater) {
    // Changed on the template before the drop, because the spawned fruit is copied from it. The
    // rig builds new templates for each test.
    Item(fruits, 4)->itemTemplate->GetComponent<Fruit>()->duration = 0.2f;
    Handle<GameObject> fruit = DropFruit(4);
    HoldScene(0.1);
    EXPECT_EQ(blender->currentFruitObject.get(), fruit.get());
    EXPECT_EQ(emitter->emittedCount(), 0);
    // Closes in on the removal from both sides: after 0.1 + 0.85 = 0.95 s the fruit is still
    // there, after 1.15 s it is gone.
    h.StepSeconds(0.85);
    EXPECT_TRUE(fruit);
    h.StepSeconds(0.2);
    EXPECT_FALSE(fruit);
    Release();
}

TEST_F(BlenderTest, APressThatBeganOnAButtonLeavesTheBlenderIdleUntilPressedAgain) {
    // The rig places the button at (400, -800) from the middle with y upwards. Touches count y
    // downwards, hence plus 800: the point (940, 1760).
    glm::vec2 onNext = {540.0f + 400.0f, 960.0f + 800.0f};  // the Next button, in script pixels
    Flow().OpenNextButton(true);
    h.TouchDown(0, onNext.x, onNext.y);
    h.Step(3);
    // The finger slides to the free spot that HoldScene uses. Where the press began decides, so
    // the blender stays idle.
    h.TouchMove(0, 900.0f, 900.0f);
    h.StepSeconds(0.3);
    EXPECT_FALSE(Running());
    EXPECT_EQ(nextShown, 0);
    Release();
    HoldScene(0.1);
    EXPECT_TRUE(Running());
    Release();
}

TEST_F(BlenderTest, LeavingTheBlendingStepStopsEverythingAtOnce) {
    struct Case {
        const char* how;
        std::function<void(BlenderController&)> leave;
    };
    const Case cases[] = {
        {"mixing switched off", [](BlenderController& b) { b.SetAllowMixing(false); }},
        {"blender hidden", [](BlenderController&) { GameManagerJuice::Instance()->SetBlenderObject(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The first row leaves mixing switched off, so each pass restores the starting state
        // before it drops new fruit.
        blenderObject->SetActive(true);
        blender->SetAllowMixing(true);
        blender->ResetWater();
        FruitController::Instance()->Clean();
        h.Step();
        DropFruit(5);
        HoldScene(0.3);
        ASSERT_TRUE(Running());
        ASSERT_TRUE(emitter->emitting());
        c.leave(*blender);
        // No frame is stepped before these checks: the call that leaves the step must itself stop
        // everything.
        EXPECT_FALSE(blender->powerOn);
        EXPECT_TRUE(AtRest());
        h.StepSeconds(0.2);  // the finger is still down
        EXPECT_TRUE(AtRest());
        Release();
    }
}

}  // namespace
}  // namespace juicetest
