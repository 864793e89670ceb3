#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/harness/HeadlessHarness.h"
#include "engine/input/DeviceAcceleration.h"
#include "engine/input/Input.h"
#include "engine/input/KeyboardTilt.h"

using namespace sip;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class KeyboardTiltTest : public ::testing::Test {
  protected:
    void SetUp() override { tilt = &static_cast<KeyboardTilt&>(*Install()); }
    AccelerationSource* Install() {
        auto t = std::make_unique<KeyboardTilt>();
        AccelerationSource* raw = t.get();
        h.input().SetAccelerationSource(std::move(t));
        return raw;
    }
    void HoldFor(const char* key, double seconds) {
        h.input().KeyDown(key);
        h.StepSeconds(seconds);
        h.input().KeyUp(key);
        h.Step();
    }
    HeadlessHarness h;
    KeyboardTilt* tilt = nullptr;
};

TEST_F(KeyboardTiltTest, UprightUntilAKeyIsHeld) {
    h.Step(10);
    ExpectNear(Input::acceleration(), {0, -1, 0});
}

TEST_F(KeyboardTiltTest, ArrowsTiltSmoothlyAndStopWhereReleased) {
    h.input().KeyDown("Right");
    h.Step(60);  // half a second at 90 degrees per second
    EXPECT_NEAR(tilt->roll(), 45.0f, 0.01f);
    glm::vec3 a = Input::acceleration();
    ExpectNear(a, {std::sqrt(0.5f), -std::sqrt(0.5f), 0});
    // No jump between two frames.
    h.Step();
    EXPECT_LT(glm::length(Input::acceleration() - a), 0.02f);
    h.input().KeyUp("Right");
    h.Step(30);
    EXPECT_NEAR(tilt->roll(), 45.0f + 90.0f / 120.0f, 0.01f);

    HoldFor("Left", 2.0);
    EXPECT_LT(tilt->roll(), 0.0f);
    EXPECT_LT(Input::acceleration().x, 0.0f);
}

TEST_F(KeyboardTiltTest, TurnsUpsideDownAndLeansFlatButNoFurther) {
    HoldFor("Right", 5.0);
    EXPECT_EQ(tilt->roll(), KeyboardTilt::kMaxRoll);
    ExpectNear(Input::acceleration(), {0, 1, 0});
    h.input().KeyDown("Home");
    h.Step();
    h.input().KeyUp("Home");
    h.StepSeconds(1.0);
    EXPECT_TRUE(tilt->upright());
    HoldFor("Up", 3.0);
    EXPECT_EQ(tilt->pitch(), KeyboardTilt::kMaxPitch);
    // Lying flat on its back.
    ExpectNear(Input::acceleration(), {0, 0, -1});
}

TEST_F(KeyboardTiltTest, UprightKeyReturnsSmoothlyAndAnArrowInterrupts) {
    HoldFor("Down", 0.5);
    EXPECT_NEAR(tilt->pitch(), -45.0f, 0.01f);
    h.input().KeyDown("0");
    h.Step();
    h.input().KeyUp("0");
    h.Step(10);
    EXPECT_GT(tilt->pitch(), -45.0f);
    EXPECT_LT(tilt->pitch(), 0.0f);
    h.StepSeconds(0.5);
    EXPECT_TRUE(tilt->upright());
    ExpectNear(Input::acceleration(), {0, -1, 0});
}

TEST_F(KeyboardTiltTest, AlwaysAUnitVector) {
    for (float roll : {-180.0f, -120.0f, -30.0f, 0.0f, 75.0f, 180.0f})
        for (float pitch : {-90.0f, -10.0f, 0.0f, 45.0f, 90.0f})
            EXPECT_NEAR(glm::length(KeyboardTilt::AccelerationFor(roll, pitch)), 1.0f, 1e-5f);
}

TEST(DeviceAccelerationTest, SdlAccelerometerTurnsIntoGravityUnitsPointingDown) {
    const float upright[3] = {0.0f, SDL_STANDARD_GRAVITY, 0.0f};
    ExpectNear(DeviceAcceleration::FromSdlAccelerometer(upright), {0, -1, 0});
    const float flatOnBack[3] = {0.0f, 0.0f, SDL_STANDARD_GRAVITY};
    ExpectNear(DeviceAcceleration::FromSdlAccelerometer(flatOnBack), {0, 0, -1});
    const float leftEdgeDown[3] = {SDL_STANDARD_GRAVITY, 0.0f, 0.0f};
    ExpectNear(DeviceAcceleration::FromSdlAccelerometer(leftEdgeDown), {-1, 0, 0});
}

TEST(DeviceAccelerationTest, WithoutSensorOrControllerTheKeyboardTilts) {
    HeadlessHarness h;
    auto device = std::make_unique<DeviceAcceleration>();
    DeviceAcceleration* d = device.get();
    h.input().SetAccelerationSource(std::move(device));
    h.input().KeyDown("Left");
    h.Step(60);
    EXPECT_EQ(d->kind(), DeviceAcceleration::Kind::Keyboard);
    EXPECT_LT(Input::acceleration().x, -0.5f);
}

}  // namespace
