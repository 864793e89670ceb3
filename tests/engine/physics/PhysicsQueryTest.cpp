/*
 * Runs point and ray queries against small scenes whose answers can be worked out by hand. The
 * fixture's PhysicsScene places the boxes, some tests then deactivate, disable or destroy them,
 * and the next query must see the new state. Layer masks limit which colliders a query may return.
 * The last test builds its own scenes to compare two values of metersPerUnit.
 */
#include <gtest/gtest.h>

#include "support/PhysicsScene.h"

using namespace sip;

namespace {

class PhysicsQueryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Layers::Define(8, "Tapper");
        Layers::Define(9, "Water");
    }
    // The names given in SetUp are held by Layers, not by the scene, so they have to be cleared
    // separately.
    void TearDown() override { Layers::Reset(); }
    test::PhysicsScene s;
};

// The three boxes all cover -1 to 1 on both axes, so only layer, depth and enabled state tell them
// apart. Tap is a trigger and still counts, which is why the tapper mask finds two colliders.
TEST_F(PhysicsQueryTest, PointQueryFindsTheFirstColliderOfTheMaskUnderThePoint) {
    GameObject* tap = s.Box("Tap", {0, 0}, {2, 2}, true, 8);
    GameObject* water = s.Box("Water", {0, 0}, {2, 2}, false, 9);
    GameObject* front = s.Box("Front", {0, 0}, {2, 2}, false, 8);
    front->transform().SetPosition({0, 0, -1});  // nearer the camera: first
    s.Steps(1);
    LayerMask tapper = Layers::GetMask({"Tapper"});
    EXPECT_EQ(s.world().OverlapPoint({0.5f, 0.5f}, tapper), front->GetComponent<Collider2D>());
    EXPECT_EQ(s.world().OverlapPointAll({0.5f, 0.5f}, tapper).size(), 2u);
    EXPECT_EQ(s.world().OverlapPoint({0.5f, 0.5f}, Layers::GetMask({"Water"})),
              water->GetComponent<Collider2D>());
    EXPECT_EQ(s.world().OverlapPoint({1.5f, 0.0f}, tapper), nullptr);  // beside them
    EXPECT_EQ(s.world().OverlapPoint({0.5f, 0.5f}, LayerMask::None()), nullptr);

    // Inactive objects and switched-off colliders are not there.
    front->SetActive(false);
    EXPECT_EQ(s.world().OverlapPoint({0.5f, 0.5f}, tapper), tap->GetComponent<Collider2D>());
    tap->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(s.world().OverlapPoint({0.5f, 0.5f}, tapper), nullptr);
    // A zero-length ray is the same point query.
    EXPECT_EQ(s.world().Raycast({0.5f, 0.5f}, {0, 0}, 100.0f, Layers::GetMask({"Water"})).collider.get(),
              water->GetComponent<Collider2D>());
}

// Each box is 1 wide, so a ray from the left meets it half a unit before its centre: Near at 2.5,
// Far at 5.5, Beyond at 19.5.
TEST_F(PhysicsQueryTest, RaysReportTheNearestHitOrAllHitsNearestFirst) {
    s.Box("Near", {3, 0}, {1, 4}, false, 0);
    s.Box("Far", {6, 0}, {1, 4}, false, 9);
    s.Box("Beyond", {20, 0}, {1, 4}, false, 0);
    s.Steps(1);
    RaycastHit2D hit = s.world().Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // If the direction's length of 2 multiplied the reach of 10, the ray would run to 20 and also
    // meet Beyond. The fraction is taken of the reach: 5.5 / 10 = 0.55.
    auto all = s.world().RaycastAll({0, 0}, {2, 0}, 10.0f);  // the length of the direction does not matter
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject()->name(), "Near");
    EXPECT_EQ(all[1].collider->gameObject()->name(), "Far");
    EXPECT_NEAR(all[1].point.x, 5.5f, 1e-4f);
    EXPECT_NEAR(all[1].fraction, 0.55f, 1e-4f);

    hit = s.world().Raycast({0, 0}, {1, 0}, 100.0f, Layers::GetMask({"Water"}));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
    EXPECT_FALSE(s.world().Raycast({0, 0}, {-1, 0}));
    EXPECT_FALSE(s.world().Raycast({0, 0}, {1, 0}, 2.0f));  // too short

    // A ray that starts inside a collider hits it where it starts.
    hit = s.world().Raycast({3, 0}, {1, 0});
    EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_NEAR(hit.point.x, 3.0f, 1e-5f);
}

TEST_F(PhysicsQueryTest, AKeptHitReadsEmptyOnceItsColliderIsGone) {
    GameObject* box = s.Box("Box", {3, 0}, {1, 1});
    RaycastHit2D hit = s.world().Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    // Nothing assigns hit after this, so it must notice by itself that its collider is gone. The
    // destruction is immediate because no step runs before the checks.
    DestroyImmediate(box);
    EXPECT_FALSE(hit);
    EXPECT_FALSE(s.world().Raycast({0, 0}, {1, 0}));
}

TEST_F(PhysicsQueryTest, QueriesFollowScaleOffsetRotationAndWorldUnits) {
    // A scaled Box2D world answers in world units exactly like an unscaled one.
    for (float mpu : {1.0f, 4.0f}) {
        PhysicsSettings settings;
        settings.metersPerUnit = mpu;
        test::PhysicsScene scaled(settings);
        // Created inactive so that size, offset, rotation and scale are all set before the object
        // is activated.
        GameObject* go = scaled.Inactive("Bar", {2, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {2, 0.2f};
        box->offset = {1, 0};
        go->transform().SetRotation(90.0f);
        go->transform().SetLocalScale({2, 1, 1});
        go->SetActive(true);
        // Local x of 0..2 scaled by 2 and turned upright: world x = 2, y from 0 to 4.
        EXPECT_TRUE(scaled.world().OverlapPoint({2.0f, 3.9f})) << mpu;
        EXPECT_FALSE(scaled.world().OverlapPoint({2.0f, 4.1f})) << mpu;
        EXPECT_FALSE(scaled.world().OverlapPoint({3.0f, 1.0f})) << mpu;
        RaycastHit2D hit = scaled.world().Raycast({0, 2}, {1, 0});
        EXPECT_NEAR(hit.point.x, 1.9f, 1e-4f) << mpu;  // the bar is 0.2 thick
    }
}

}  // namespace
