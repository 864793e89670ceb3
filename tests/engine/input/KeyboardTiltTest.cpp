/*
 * Checks how tilt, from arrow keys, an SDL accelerometer or a browser's motion event, becomes an
 * acceleration vector in units of gravity. The fixture hands a KeyboardTilt to the harness's input
 * and keeps a raw pointer to it; key presses and stepped frames then change roll and pitch, and
 * the tests read the angles from the source and the vector from Input. The sensor conversions are
 * called directly, without stepping frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

#include "engine/harness/HeadlessHarness.h"
#include "engine/input/DeviceAcceleration.h"
#include "engine/input/DeviceMotion.h"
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
    // Input takes ownership, so the raw pointer is taken before the move and is valid only while
    // this source stays installed.
    AccelerationSource* Install() {
        auto t = std::make_unique<KeyboardTilt>();
        AccelerationSource* raw = t.get();
        h.input().SetAccelerationSource(std::move(t));
        return raw;
    }
    // The extra step after the release lets a frame pass with the key up before the test reads the
    // tilt.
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
    // With no pitch, a roll of r degrees gives (sin r, -cos r, 0), here with r = 45.
    ExpectNear(a, {std::sqrt(0.5f), -std::sqrt(0.5f), 0});
    // No jump between two frames.
    h.Step();
    // One frame turns 90 / 120 = 0.75 degrees, which moves the tip of a unit vector by about
    // 0.013.
    EXPECT_LT(glm::length(Input::acceleration() - a), 0.02f);
    h.input().KeyUp("Right");
    h.Step(30);
    EXPECT_NEAR(tilt->roll(), 45.0f + 90.0f / 120.0f, 0.01f);

    // Two seconds take 180 degrees off the 45.75, ending near -134, where x is still negative.
    HoldFor("Left", 2.0);
    EXPECT_LT(tilt->roll(), 0.0f);
    EXPECT_LT(Input::acceleration().x, 0.0f);
}

TEST_F(KeyboardTiltTest, TurnsUpsideDownAndLeansFlatButNoFurther) {
    // Five seconds would turn 450 degrees; the roll stops exactly at the limit instead, which is
    // why it is compared without a tolerance.
    HoldFor("Right", 5.0);
    EXPECT_EQ(tilt->roll(), KeyboardTilt::kMaxRoll);
    ExpectNear(Input::acceleration(), {0, 1, 0});
    h.input().KeyDown("Home");
    h.Step();
    h.input().KeyUp("Home");
    // The return covers 180 degrees in about a second, so it has to be faster than an arrow's 90
    // degrees per second.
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
    // At rest an accelerometer reads the push against gravity, so the conversion flips the sign
    // and divides by g: (0, g, 0) becomes (0, -1, 0).
    ExpectNear(DeviceAcceleration::FromSdlAccelerometer(upright), {0, -1, 0});
    const float flatOnBack[3] = {0.0f, 0.0f, SDL_STANDARD_GRAVITY};
    ExpectNear(DeviceAcceleration::FromSdlAccelerometer(flatOnBack), {0, 0, -1});
    const float leftEdgeDown[3] = {SDL_STANDARD_GRAVITY, 0.0f, 0.0f};
    ExpectNear(DeviceAcceleration::FromSdlAccelerometer(leftEdgeDown), {-1, 0, 0});
}

// The browser's motion readings: the same axes and units as SDL's accelerometer. Browsers do not
// say which fields they filled, so missing values (NaN, infinities) and an all-zero event (a page
// without a sensor) are no reading, while a real tilt with zeros on some axes is one.
TEST(DeviceMotionTest, ReadingsBecomeGravityUnitsAndMissingValuesAreNoReading) {
    const double g = SDL_STANDARD_GRAVITY, nan = std::nan(""), inf = HUGE_VAL;
    struct Case {
        double x, y, z;
        std::optional<glm::vec3> expected;
    };
    const Case cases[] = {
        {0, g, 0, glm::vec3(0, -1, 0)},                     // upright
        {0, 0, g, glm::vec3(0, 0, -1)},                     // flat on its back
        {g * 0.6, g * 0.8, 0, glm::vec3(-0.6f, -0.8f, 0)},  // right edge up
        {-g, 0, 0, glm::vec3(1, 0, 0)},                     // right edge down
        {0, 0, 0, std::nullopt},                            // an event without a sensor
        {nan, nan, nan, std::nullopt},                      // fields the browser left out
        {nan, g, 0, std::nullopt},
        {0, g, inf, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
        std::optional<glm::vec3> got = DeviceMotion::Acceleration(c.x, c.y, c.z);
        // This has to be the fatal check: if only the expected side were empty, going on would
        // dereference it.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) ExpectNear(*got, *c.expected);
    }
}

TEST(DeviceAccelerationTest, WithoutSensorOrControllerTheKeyboardTilts) {
    HeadlessHarness h;
    auto device = std::make_unique<DeviceAcceleration>();
    DeviceAcceleration* d = device.get();
    h.input().SetAccelerationSource(std::move(device));
    h.input().KeyDown("Left");
    h.Step(60);
    EXPECT_EQ(d->kind(), DeviceAcceleration::Kind::Keyboard);
    // Half a second of Left is a roll of -45 degrees, so x is about -0.71.
    EXPECT_LT(Input::acceleration().x, -0.5f);
}

}  // namespace
