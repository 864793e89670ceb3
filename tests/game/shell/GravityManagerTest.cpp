/*
 * Checks how GravityManager turns the device's acceleration into the physics world's gravity. The
 * fixture adds a physics world, boots a scene with the manager and lets a test advance to the next
 * physics step, because that is where a reading is applied. Switching off is the exception: it
 * sets a fixed gravity straight away.
 */
#include <gtest/gtest.h>

#include "engine/harness/HeadlessHarness.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/shell/GravityManager.h"

using namespace sip;
using namespace game;

namespace {

class GravityManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PhysicsSettings settings;
        // It differs from the -9.81 that the manager sets, so a world not yet touched can be told
        // from one that was reset.
        settings.gravity = {0.0f, -20.0f};  // the physics content's default, before any switch
        world = &h.engine().AddSystem<PhysicsWorld>(settings);
        h.Boot("Main", [](Scene&) { GameObject::Create("GravityManager")->AddComponent<GravityManager>(); });
        gm = GravityManager::Instance();
    }
    // Frames and physics steps need not coincide, so this runs frames until the step counter has
    // moved on by at least one; a single frame might contain no step.
    void PhysicsStep() {
        uint64_t target = world->stepCount() + 1;
        while (world->stepCount() < target) h.Step();
    }

    HeadlessHarness h;
    PhysicsWorld* world = nullptr;
    GravityManager* gm = nullptr;
};

TEST_F(GravityManagerTest, GravityFollowsTheDeviceWithEachAxisLimitedOnItsOwn) {
    struct Case {
        glm::vec3 acceleration;
        glm::vec2 gravity;
    };
    // Each axis works out as its reading times 9.81, limited to the range -9.81 to 9.81: 0.2 gives
    // 1.962, while 2.5 would give about 24.5 and ends at 9.81. The z reading has no effect on
    // gravity.
    const Case cases[] = {
        {{0.0f, -1.0f, 0.0f}, {0.0f, -9.81f}},  // upright and still
        {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f}},    // lying on its back: the liquid floats
        {{2.5f, 3.0f, 0.0f}, {9.81f, 9.81f}},   // shaken hard: longer than g
        {{-0.5f, -0.5f, -0.7f}, {-4.905f, -4.905f}}, {{-3.0f, 0.2f, 5.0f}, {-9.81f, 1.962f}},
    };
    gm->AccelerateGravity(true);
    for (const Case& c : cases) {
        h.input().SetAcceleration(c.acceleration);
        PhysicsStep();
        EXPECT_NEAR(world->gravity().x, c.gravity.x, 1e-4f) << c.acceleration.x << "," << c.acceleration.y;
        EXPECT_NEAR(world->gravity().y, c.gravity.y, 1e-4f) << c.acceleration.x << "," << c.acceleration.y;
        EXPECT_EQ(gm->accelerometerData, c.acceleration);
    }
}

TEST_F(GravityManagerTest, SwitchingOffResetsAtOnceAndSwitchingOnWaitsForTheStep) {
    h.input().SetAcceleration({1.0f, 0.0f, 0.0f});
    h.Step();
    gm->AccelerateGravity(true);
    EXPECT_EQ(world->gravity(), glm::vec2(0.0f, -20.0f));  // nothing until the next step
    PhysicsStep();
    EXPECT_NEAR(world->gravity().x, 9.81f, 1e-5f);

    gm->AccelerateGravity(false);
    EXPECT_EQ(world->gravity(), glm::vec2(0.0f, -9.81f));  // at once, no step needed
    EXPECT_FALSE(gm->IsRegravity());
    PhysicsStep();
    EXPECT_EQ(world->gravity(), glm::vec2(0.0f, -9.81f));  // and it stays

    // The flag alone changes nothing until the step.
    gm->SetIsRegravity(true);
    EXPECT_EQ(world->gravity(), glm::vec2(0.0f, -9.81f));
    PhysicsStep();
    EXPECT_NEAR(world->gravity().x, 9.81f, 1e-5f);
}

}  // namespace
