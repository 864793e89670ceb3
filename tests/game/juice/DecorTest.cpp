/*
 * Follows one decoration from choice to landing: it sweeps sideways above the glass, a tap turns
 * the sweep into a fall, and reaching the rim ends the fall and shows Next. SetUp already chooses
 * decoration 2, so every test begins with the sweep under way and reckons its waiting times from
 * there. The DecorController flags isObjectMoving and isTappingAllowed tell how far it has come.
 */
#include "JuiceRig.h"

namespace juicetest {
namespace {

class DecorTest : public JuiceRig {
  protected:
    void SetUp() override {
        JuiceRig::SetUp();
        Enter();
        // Opened by hand, so that the first test can see the choice close it.
        Rows().OpenDecorOption(true);
        Publish(ItemType::Decor, Item(decors, 2));
        decor = DecorController::Instance()->currentDecor.get();
        ASSERT_TRUE(decor);
    }
    float X() { return decor->transform().position().x; }
    void TapScene() {
        h.TouchDown(0, 900.0f, 900.0f);
        h.Step();
        h.TouchUp(0);
        h.Step();
    }
    // Not owned, and of no use once Clean has removed the decoration. The reset test therefore
    // looks at the controller's children.
    GameObject* decor = nullptr;
};

TEST_F(DecorTest, ANewDecorationSweepsFromTheLeftAndClosesTheRow) {
    EXPECT_FLOAT_EQ(X(), -4.0f);
    EXPECT_FALSE(Rows().holderDecors->activeSelf());
    EXPECT_TRUE(Flow().objectTap->activeSelf());
    h.StepSeconds(0.5);
    float early = X();
    EXPECT_GT(early, -4.0f);
    // Makes 2.0 s in all, about the time of one crossing from -4 to 4.
    h.StepSeconds(1.5);
    EXPECT_NEAR(X(), 4.0f, 0.05f);
    h.StepSeconds(1.0);
    EXPECT_LT(X(), 4.0f);  // and back
    EXPECT_FLOAT_EQ(decor->transform().position().y, -3.0f);
}

TEST_F(DecorTest, ATapAboveTheGlassDropsItOntoTheRimAndOnlyThenShowsNext) {
    Flow().OpenNextButton(false);
    TapScene();  // at the left end, nothing below it
    EXPECT_TRUE(DecorController::Instance()->isObjectMoving);
    // Brings the decoration near the middle of its path, above the rim, which reaches from -1.5 to
    // 1.5.
    h.StepSeconds(0.9);
    h.TouchDown(0, 900.0f, 900.0f);
    h.Step();
    float xAtTap = X();
    ASSERT_LT(std::abs(xAtTap), 1.5f);
    h.TouchUp(0);
    h.StepSeconds(0.9);
    EXPECT_FALSE(NextShown());
    EXPECT_TRUE(Flow().objectTap->activeSelf());
    h.StepSeconds(0.2);
    EXPECT_TRUE(NextShown());
    EXPECT_FALSE(Flow().objectTap->activeSelf());
    EXPECT_NEAR(X(), xAtTap, 0.02f);
    // The rim is 0.2 high, so 0.1 above its centre is its upper edge, at y = -4.9.
    EXPECT_NEAR(decor->transform().position().y, kRimY + 0.1f, 0.01f);
    // Landed: later taps do nothing.
    TapScene();
    EXPECT_NEAR(X(), xAtTap, 0.02f);
}

TEST_F(DecorTest, ATapOnAButtonNeverDropsIt) {
    Flow().OpenNextButton(true);
    // At this moment a tap on the scene would drop it onto the rim, so it is the button that keeps
    // it sweeping.
    h.StepSeconds(0.9);
    h.TouchDown(0, 540.0f + 400.0f, 960.0f + 800.0f);  // on Next
    h.Step();
    h.TouchUp(0);
    h.Step();
    EXPECT_TRUE(DecorController::Instance()->isObjectMoving);
    EXPECT_TRUE(DecorController::Instance()->isTappingAllowed);
}

TEST_F(DecorTest, PausedTimeStopsTheDropButNotTheSweep) {
    Time::SetTimeScale(0.0f);
    float before = X();
    h.StepSeconds(0.9);
    EXPECT_GT(X(), before);
    TapScene();
    ASSERT_FALSE(DecorController::Instance()->isObjectMoving);
    glm::vec3 at = decor->transform().position();
    h.StepSeconds(1.5);
    EXPECT_EQ(decor->transform().position(), at);
    Time::SetTimeScale(1.0f);
    // The 1.5 s spent at time scale 0 counted for nothing. The fall needs its full second from
    // here.
    h.StepSeconds(1.1);
    EXPECT_NEAR(decor->transform().position().y, kRimY + 0.1f, 0.01f);
}

TEST_F(DecorTest, AResetWhileItSweepsLeavesLaterTapsHarmless) {
    DecorController::Instance()->Clean();
    h.Step();
    EXPECT_TRUE(DecorController::Instance()->isTappingAllowed);  // left as it was
    // Tapping is still allowed although there is nothing to drop, so this tap reaches a controller
    // without a decoration.
    TapScene();
    EXPECT_EQ(DecorController::Instance()->transform().childCount(), 0u);
}

}  // namespace
}  // namespace juicetest
