/*
 * Checks that bodies and shapes in the physics world stay in step with the game objects that own
 * them. Tests change transforms, layers, active state or component fields, run fixed steps of
 * which fifty make one second, and read the outcome from transforms, from the body or by point
 * queries against the world. A transform moved on an active object is followed by a step before
 * the world is queried, whereas activating or instantiating an object is expected to place its
 * shape at once. The polygon splitter is tested on its own, then through a collider that relies on
 * it to keep a notch open.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/liquid/LiquidSolver.h"
#include "engine/liquidscene/LiquidCoupling.h"
#include "engine/physics/PolygonSplitter.h"
#include "support/PhysicsScene.h"

using namespace sip;

namespace {

class PhysicsBodyTest : public ::testing::Test {
  protected:
    // Layer names live outside the scene, so names defined by one test would still be there in the
    // next without this reset.
    void TearDown() override { Layers::Reset(); }
    test::PhysicsScene s;
};

TEST_F(PhysicsBodyTest, BodiesFollowTheirTransformsBothWays) {
    GameObject* ball = s.Ball("Ball", {0, 10});
    GameObject* wall = s.Box("Wall", {50, 0}, {1, 1});
    s.Steps(10);
    float y = ball->transform().position().y;
    EXPECT_LT(y, 10.0f);  // written back after each step

    // Game code moves both; the world follows before the next step.
    ball->transform().SetPosition({5, 20, 0});
    wall->transform().SetPosition({0, 0, 0});
    s.Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-4f);
    // One step costs little height: even with the roughly 2 units per second gained in the first
    // ten steps, the ball drops about 0.04, so a value above 19.9 shows it restarted from 20.
    EXPECT_GT(ball->transform().position().y, 19.9f);
    EXPECT_TRUE(s.world().OverlapPoint({0, 0}));
    EXPECT_FALSE(s.world().OverlapPoint({50, 0}));
    // A parented body keeps the parent's frame: world pose in, world pose out.
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({100, 0, 0});
    // The offset and quarter turn make a mix-up of frames visible. If the world pose (5, 20) were
    // stored as the local one, the ball would show up near x = 100 - 20 = 80.
    parent->transform().SetRotation(90.0f);
    ball->transform().SetParent(&parent->transform());
    s.Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-3f);
}

TEST_F(PhysicsBodyTest, GravityIsReadAndWritten) {
    EXPECT_EQ(s.world().gravity(), glm::vec2(0.0f, -9.81f));
    GameObject* ball = s.Ball("Ball", {0, 0});
    s.world().SetGravity({9.81f, 0.0f});
    EXPECT_EQ(s.world().gravity(), glm::vec2(9.81f, 0.0f));
    // Half a second at 9.81 covers about 0.5 * 9.81 * 0.25 = 1.2 units, all of it sideways.
    s.Steps(25);
    EXPECT_GT(ball->transform().position().x, 1.0f);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, AChangedGravityWakesSleepingBodies) {
    s.Box("Floor", {0, -1}, {20, 1});
    GameObject* ball = s.Ball("Ball", {0, 0});
    s.Steps(150);
    ASSERT_FALSE(ball->GetComponent<Rigidbody2D>()->IsAwake());
    s.world().SetGravity({-5.0f, -9.81f});
    // Checked before any step, so the change of gravity itself must wake the body; a sleeping one
    // would hang on to its place.
    EXPECT_TRUE(ball->GetComponent<Rigidbody2D>()->IsAwake());
    s.Steps(25);
    EXPECT_LT(ball->transform().position().x, -0.2f);
}

TEST_F(PhysicsBodyTest, TheLayerMatrixDecidesWhoCollidesAndFollowsLayerChanges) {
    Layers::Define(8, "Water");
    Layers::Define(9, "Topping");
    s.Box("Floor", {0, -1}, {20, 1}, false, 8);
    GameObject* ball = s.Ball("Ball", {0, 1}, 0.5f, 9);
    // Set by name and read back by number, and from the other layer's side, since ignoring a pair
    // has to hold in both directions.
    s.world().IgnoreLayerCollision("Water", "Topping");
    EXPECT_TRUE(s.world().GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(s.world().GetLayerCollisionMask(9).Contains(8));
    s.Steps(50);
    // The floor spans -1.5 to -0.5, so a ball of radius 0.5 held up by it would rest at 0. A free
    // fall of one second ends near -3.9.
    EXPECT_LT(ball->transform().position().y, -1.0f);  // fell through

    // Moving the object to a layer that collides takes effect on the next step.
    ball->transform().SetPosition({0, 1, 0});
    ball->SetLayer(0);
    s.Steps(50);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);

    // And so does changing the matrix back.
    ball->SetLayer(9);
    // No step may run between the layer change and this line, or the ball would start to sink into
    // a floor it still ignores.
    s.world().IgnoreLayerCollision(8, 9, false);
    s.Steps(25);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);
}

TEST_F(PhysicsBodyTest, RemovingTheRigidbodyLeavesAStaticCollider) {
    GameObject* ball = s.Ball("Ball", {0, 0});
    s.Steps(5);
    Engine::Get().DestroyImmediate(ball->GetComponent<Rigidbody2D>());
    float y = ball->transform().position().y;
    s.Steps(10);
    // Compared exactly, because without a Rigidbody2D nothing may move the object, not even by a
    // rounding error on write-back.
    EXPECT_EQ(ball->transform().position().y, y);
    EXPECT_TRUE(s.world().OverlapPoint({0, y}));
    // Moving it by hand still moves the shape.
    ball->transform().SetPosition({3, 3, 0});
    s.Steps(1);
    EXPECT_TRUE(s.world().OverlapPoint({3, 3}));
    EXPECT_EQ(s.world().bodyCount(), 1);
}

TEST_F(PhysicsBodyTest, MassVelocityAndForcesAreInWorldUnits) {
    // The results must not depend on the scale used inside the simulation, so the same numbers are
    // expected at both settings.
    for (float mpu : {1.0f, 4.0f}) {
        PhysicsSettings settings;
        settings.metersPerUnit = mpu;
        settings.gravity = {0, 0};
        test::PhysicsScene w(settings);
        GameObject* go = w.Ball("Ball", {0, 0}, 0.5f);
        auto* rb = go->GetComponent<Rigidbody2D>();
        rb->mass = 2.0f;
        // Carries the new field over to the body now, as the mass is read before any step runs.
        rb->Refresh();
        EXPECT_NEAR(rb->actualMass(), 2.0f, 1e-5f) << mpu;
        rb->SetVelocity({1, 0});
        EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
        w.Steps(50);  // one second
        EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-3f) << mpu;
        rb->AddImpulse({2, 0});  // doubles the speed of a 2 kg body
        EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f) << mpu;
        rb->useAutoMass = true;
        rb->Refresh();
        // Area times density in world units: pi * 0.5 * 0.5 * 1, about 0.785. Measured in metres
        // at 4 per unit, the area would be 16 times as large.
        EXPECT_NEAR(rb->actualMass(), 3.14159f * 0.25f, 1e-3f) << mpu;  // density 1
    }
}

TEST_F(PhysicsBodyTest, PooledObjectsKeepTheirBodiesWhileInactive) {
    GameObject* ball = s.Ball("Ball", {0, 0});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    s.Steps(10);
    EXPECT_EQ(s.world().bodyCount(), 1);
    ball->SetActive(false);
    EXPECT_EQ(s.world().bodyCount(), 1);  // parked, not freed
    EXPECT_FALSE(s.world().OverlapPoint({ball->transform().position().x, ball->transform().position().y}));
    ball->transform().SetPosition({7, 7, 0});
    rb->SetVelocity({1, 0});  // set on the way in, as an emitter does
    ball->SetActive(true);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    // No step has run since the move, so activation alone must bring the parked body to the new
    // position.
    EXPECT_TRUE(s.world().OverlapPoint({7, 7}));
    // A collider switched off while inactive stays off when the object comes back.
    ball->SetActive(false);
    ball->GetComponent<Collider2D>()->SetEnabled(false);
    ball->SetActive(true);
    EXPECT_FALSE(s.world().OverlapPoint({7, 7}));
    DestroyImmediate(ball);
    EXPECT_EQ(s.world().bodyCount(), 0);
}

TEST_F(PhysicsBodyTest, InstantiatedCopiesGetBodiesOfTheirOwn) {
    GameObject* tpl = GameObject::Create("Tpl", s.h.engine().templateScene());
    tpl->AddComponent<Rigidbody2D>();
    tpl->AddComponent<CircleCollider2D>()->radius = 0.25f;
    EXPECT_EQ(s.world().bodyCount(), 0);  // templates never wake
    GameObject* a = s.h.engine().Instantiate(*tpl, {1, 1, 0}, 0.0f);
    GameObject* b = s.h.engine().Instantiate(*tpl, {3, 1, 0}, 0.0f);
    EXPECT_EQ(s.world().bodyCount(), 2);
    // Comparing pointers shows that each shape leads back to its own copy's collider, not to the
    // template's or the other copy's.
    EXPECT_EQ(s.world().OverlapPoint({1, 1}), a->GetComponent<Collider2D>());
    EXPECT_EQ(s.world().OverlapPoint({3, 1}), b->GetComponent<Collider2D>());
}

// AddComponent enables a component before the caller sets its fields; whatever the order and whether
// the object is already active, the body must end up as if built with the fields from the start.
TEST(PhysicsAddedComponentTest, ActiveObjectsUseTheFieldsSetAfterAdding) {
    // The flags choose whether floor and ball are active while components are added, and whether
    // the ball gets its body before its collider.
    struct Case {
        const char* name;
        bool floorActive, ballActive, bodyFirst;
    };
    for (Case c : {Case{"all added while inactive", false, false, false},
                   Case{"floor added while active", true, false, false},
                   Case{"ball: collider, then body, while active", false, true, false},
                   Case{"ball: body, then collider, while active", false, true, true},
                   Case{"everything added while active", true, true, true}}) {
        SCOPED_TRACE(c.name);
        test::PhysicsScene s;
        // Wider and deeper than the default box: drops and ball land where a default one is not.
        GameObject* floor = GameObject::Create("Floor");
        floor->SetActive(c.floorActive);
        floor->transform().SetPosition({0, -1, 0});
        floor->AddComponent<BoxCollider2D>()->size = {20, 2};
        floor->SetActive(true);
        // The floor covers x from -10 to 10 and y from -2 to 0. This point lies near its edge and
        // is queried without a step, so the size set after adding must already count.
        EXPECT_EQ(s.world().OverlapPoint({8, -1.8f}), floor->GetComponent<BoxCollider2D>());

        GameObject* ball = GameObject::Create("Ball");
        ball->SetActive(c.ballActive);
        ball->transform().SetPosition({-3, 2, 0});
        // The fields are set after AddComponent returns, which on an active object is after the
        // component was enabled.
        auto addBody = [&] {
            auto* rb = ball->AddComponent<Rigidbody2D>();
            rb->mass = 3.0f;
            rb->freezeRotation = true;
        };
        if (c.bodyFirst) addBody();
        ball->AddComponent<CircleCollider2D>()->radius = 0.25f;
        if (!c.bodyFirst) addBody();
        ball->SetActive(true);

        // The drops start at x = 3 and beyond, clear of the ball at -3, so they test the floor as
        // the liquid sees it.
        LiquidSolver& liquid = LiquidCoupling::Of(s.world()).solver();
        for (int i = 0; i < 10; ++i)
            liquid.Add(-1, {3.0f + 0.12f * i, 0.5f}, {0, 0}, PackedColor{}, 0.05f, 0);

        s.Steps(120);
        // Floor top at 0 plus the radius of 0.25.
        EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
        EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody2D>()->actualMass(), 3.0f);
        for (glm::vec2 p : liquid.positions()) EXPECT_GT(p.y, 0.0f);
    }
}

TEST(PolygonSplitterTest, ConcaveOutlinesBecomeTrianglesCoveringTheSameArea) {
    // A U-shaped cup outline, clockwise.
    std::vector<glm::vec2> u{{-2, 3}, {-1, 3}, {-1, 1}, {1, 1}, {1, 3}, {2, 3}, {2, 0}, {-2, 0}};
    auto pieces = PolygonSplitter::Split(u);
    float total = 0.0f;
    for (auto& p : pieces) {
        EXPECT_EQ(p.size(), 3u);
        // With each piece positive, no area can cancel out in the sum, which should come to the 4
        // by 3 outline less the 2 by 2 notch: 12 - 4 = 8.
        EXPECT_GT(PolygonSplitter::SignedArea(p), 0.0f);
        total += PolygonSplitter::SignedArea(p);
    }
    // The clockwise outline has the opposite sign to the pieces, so only its size is compared.
    EXPECT_NEAR(total, std::abs(PolygonSplitter::SignedArea(u)), 1e-4f);
    // Convex outlines of up to 8 points stay whole; duplicates and collinear points go.
    auto square = PolygonSplitter::Split({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}});
    ASSERT_EQ(square.size(), 1u);
    // Of six points, (1, 0) lies on an edge and the second (2, 2) is a repeat, which leaves the
    // four corners.
    EXPECT_EQ(square[0].size(), 4u);
    // Points on one line, or fewer than three points, enclose no area and give no pieces.
    EXPECT_TRUE(PolygonSplitter::Split({{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(PolygonSplitter::Split({{0, 0}, {1, 0}}).empty());
}

TEST_F(PhysicsBodyTest, PolygonCollidersKeepTheirNotchAndDegenerateShapesAreLeftOut) {
    GameObject* cup = s.Inactive("Cup", {0, 0});
    cup->AddComponent<PolygonCollider2D>()->points = {{-2, 3}, {-1, 3}, {-1, 1}, {1, 1},
                                                      {1, 3},  {2, 3},  {2, 0},  {-2, 0}};
    cup->SetActive(true);
    EXPECT_TRUE(s.world().OverlapPoint({-1.5f, 2.5f}));
    EXPECT_TRUE(s.world().OverlapPoint({0.0f, 0.5f}));
    // A hull drawn around the outline would fill this point, so it tells whether the concave shape
    // survived.
    EXPECT_FALSE(s.world().OverlapPoint({0.0f, 2.0f}));  // inside the notch

    GameObject* flat = s.Inactive("Flat", {10, 0});
    flat->AddComponent<BoxCollider2D>()->size = {1, 0};
    // Emptied just before activation, so the warning found below must come from building the flat
    // box.
    s.h.log().Clear();
    flat->SetActive(true);
    EXPECT_FALSE(s.world().OverlapPoint({10, 0}));
    EXPECT_TRUE(s.h.log().Contains("[warning] BoxCollider2D on 'Flat': 1 degenerate shape(s) left out"));
}

}  // namespace
