#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/liquid/LiquidSolver.h"
#include "engine/liquidscene/LiquidCoupling.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/liquidscene/LiquidParticle.h"
#include "support/PhysicsScene.h"

using namespace sip;

namespace {

class LiquidEmitterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Random::Seed(3);
        // A cup: floor and two walls.
        s.Box("Floor", {0, -0.25f}, {5, 0.5f});
        s.Box("Left", {-2.25f, 2}, {0.5f, 4});
        s.Box("Right", {2.25f, 2}, {0.5f, 4});
        GameObject* tap = s.Inactive("Tap", {0, 3});
        emitter = tap->AddComponent<LiquidEmitter>();
        emitter->particleCount = 60;
        emitter->emissionRate = 200.0f;
        emitter->nozzleWidth = 1.0f;
        tap->SetActive(true);
    }

    // Pours until the emitter has all its drops out.
    void PourFull() {
        emitter->StartEmitting();
        for (int i = 0; i < 500 && emitter->liveCount() < emitter->particleCount; ++i) s.Steps(1);
        ASSERT_EQ(emitter->liveCount(), emitter->particleCount);
    }

    LiquidSolver& solver() { return LiquidCoupling::Of(s.world()).solver(); }

    test::PhysicsScene s;
    LiquidEmitter* emitter = nullptr;
};

// Runs after the emitter in each physics step and measures how close every new drop starts to the
// drops already there (new drops are appended, and steps remove none here).
class SpawnProbe : public Component {
    SIP_COMPONENT(SpawnProbe)
  public:
    float closest = 1e9f;
    int born = 0;
    void FixedUpdate() override {
        auto at = LiquidCoupling::Of(*PhysicsWorld::Current()).solver().positions();
        for (size_t i = seen; i < at.size(); ++i) {
            ++born;
            for (size_t j = 0; j < at.size(); ++j) {
                if (j == i) continue;
                glm::vec2 d = at[i] - at[j];
                closest = std::min(closest, std::sqrt(d.x * d.x + d.y * d.y));
            }
        }
        seen = at.size();
    }
    size_t seen = 0;
};

// Deactivates every object that leaves its trigger area, as the game's boundaries do.
class RemoveLeavers : public Component {
    SIP_COMPONENT(RemoveLeavers)
  public:
    int removed = 0;
    void OnTriggerExit2D(Collider2D& other) override {
        ++removed;
        other.gameObject()->SetActive(false);
    }
};

TEST_F(LiquidEmitterTest, PoursDropsUpToItsCountWithoutOverlapAndWithoutObjects) {
    auto* probe = GameObject::Create("Probe")->AddComponent<SpawnProbe>();
    size_t objects = Object::LiveCount();
    PourFull();
    EXPECT_EQ(probe->born, 60);
    EXPECT_GE(probe->closest, 2.0f * emitter->particleRadius);
    s.Steps(20);
    EXPECT_EQ(emitter->liveCount(), 60);  // a looping emitter waits at its count
    EXPECT_EQ(solver().count(), 60u);
    // Drops are particles: no bodies beyond the cup, no objects beyond the probe's.
    EXPECT_EQ(s.world().bodyCount(), 3);
    EXPECT_EQ(Object::LiveCount(), objects);
    for (glm::vec2 p : solver().positions()) {
        EXPECT_LT(std::abs(p.x), 2.0f);  // in the cup, not following the tap
        EXPECT_GT(p.y, 0.0f);
    }
}

TEST_F(LiquidEmitterTest, EachDropKeepsTheColourItWasEmittedWith) {
    Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    emitter->SetFillColor(red);
    emitter->StartEmitting();
    s.Steps(3);
    int reds = emitter->liveCount();
    ASSERT_GT(reds, 0);
    emitter->SetFillColor(green);
    s.Steps(3);
    EXPECT_EQ(emitter->GetFillColor(), green);
    int r = 0, g = 0;
    LiquidView drops = LiquidCoupling::Of(s.world()).view();
    ASSERT_EQ(drops.size(), static_cast<size_t>(emitter->liveCount()));
    for (size_t i = 0; i < drops.size(); ++i) {
        r += drops.color(i) == red;
        g += drops.color(i) == green;
        EXPECT_FLOAT_EQ(drops.radius(i), emitter->particleRadius);
    }
    EXPECT_EQ(r, reds);
    EXPECT_EQ(g, emitter->liveCount() - reds);
    EXPECT_GT(g, 0);
}

TEST_F(LiquidEmitterTest, RestoreTakesBackEveryDropAndPouringAgainMakesNothingNew) {
    PourFull();
    size_t objects = Object::LiveCount();
    emitter->Restore();
    EXPECT_FALSE(emitter->emitting());
    EXPECT_EQ(emitter->liveCount(), 0);
    EXPECT_EQ(emitter->emittedCount(), 0);
    EXPECT_EQ(solver().count(), 0u);
    for (int round = 0; round < 3; ++round) {
        PourFull();
        EXPECT_EQ(Object::LiveCount(), objects);
        EXPECT_EQ(s.world().bodyCount(), 3);
        emitter->Restore();
    }
}

TEST_F(LiquidEmitterTest, ADropRemovedByDeactivationIsPouredAgainUpToTheCount) {
    // A small area around part of the cup that removes whatever leaves it.
    GameObject* area = s.Box("Area", {0, 0.5f}, {1.0f, 1.0f}, true);
    auto* remover = area->AddComponent<RemoveLeavers>();
    PourFull();
    s.Steps(100);
    ASSERT_GT(remover->removed, 0) << "no drop left the area";
    EXPECT_EQ(emitter->liveCount() + remover->removed, emitter->emittedCount());
    emitter->StopEmitting();
    int live = emitter->liveCount();
    EXPECT_EQ(static_cast<size_t>(live), solver().count());
    EXPECT_LE(live, 60);
}

TEST_F(LiquidEmitterTest, AOneShotEmitterPoursItsCountThenStopsUntilRestored) {
    emitter->looping = false;
    emitter->particleCount = 10;
    emitter->StartEmitting();
    s.Steps(60);
    EXPECT_EQ(emitter->emittedCount(), 10);
    EXPECT_FALSE(emitter->emitting());
    solver().Remove(0);
    EXPECT_EQ(emitter->liveCount(), 9);
    emitter->StartEmitting();
    s.Steps(10);
    EXPECT_EQ(emitter->liveCount(), 9);  // the batch is spent
    emitter->Restore();
    PourFull();
}

TEST_F(LiquidEmitterTest, ABlockedNozzleWaitsInsteadOfStackingDrops) {
    s.Box("Lid", {0, 3}, {3, 0.5f});  // right over the nozzle
    emitter->StartEmitting();
    s.Steps(20);
    EXPECT_EQ(emitter->liveCount(), 0);
}

TEST_F(LiquidEmitterTest, DestroyingTheEmitterTakesItsDropsWithIt) {
    emitter->StartEmitting();
    s.Steps(20);
    ASSERT_GT(emitter->liveCount(), 0);
    DestroyImmediate(emitter->gameObject());
    s.Steps(1);
    EXPECT_EQ(solver().count(), 0u);
    EXPECT_EQ(s.world().bodyCount(), 3);  // the cup
}

}  // namespace
