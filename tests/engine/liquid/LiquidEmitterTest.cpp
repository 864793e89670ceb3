/*
 * Pours drops from a LiquidEmitter into a small cup of physics boxes and checks their count,
 * spacing, colour, reuse and removal. The fixture builds the scene and PourFull steps it until the
 * emitter's count is reached. The tests then compare the emitter's own counters with the shared
 * LiquidRegistry and, where bodies matter, with the physics world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/liquid/LiquidEmitter.h"
#include "engine/liquid/LiquidParticle.h"
#include "engine/liquid/LiquidRegistry.h"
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
        // The tap stays inactive until its emitter is set up, so the settings are in place when it
        // is activated.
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
        // The limit of 500 steps turns a stalled emitter into a failed assertion instead of an
        // endless loop. That assertion leaves only this helper; the calling test carries on.
        for (int i = 0; i < 500 && emitter->liveCount() < emitter->particleCount; ++i) s.Steps(1);
        ASSERT_EQ(emitter->liveCount(), emitter->particleCount);
    }

    std::vector<LiquidParticle*> Live() const {
        std::vector<LiquidParticle*> out;
        for (LiquidParticle* p : LiquidRegistry::Particles())
            if (p->emitter() == emitter) out.push_back(p);
        return out;
    }

    test::PhysicsScene s;
    LiquidEmitter* emitter = nullptr;
};

// Runs after the emitter in each physics step and measures how close every new drop starts to the
// drops already there.
class SpawnProbe : public Component {
    SIP_COMPONENT(SpawnProbe)
  public:
    // Starts far above any real distance so the first measurement replaces it.
    float closest = 1e9f;
    int born = 0;
    void FixedUpdate() override {
        std::vector<LiquidParticle*> now = LiquidRegistry::Particles();
        for (LiquidParticle* p : now) {
            // A drop is new if the previous step's list lacks it, so a pooled drop that was away
            // for a step counts as born again.
            if (std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
            ++born;
            // Compares with everything present now, including other drops born in the same step.
            for (LiquidParticle* q : now) {
                if (q == p) continue;
                glm::vec3 d = p->transform().position() - q->transform().position();
                closest = std::min(closest, std::sqrt(d.x * d.x + d.y * d.y));
            }
        }
        seen = now;
    }
    // These pointers are only compared, never followed, so an entry may outlive its drop.
    std::vector<LiquidParticle*> seen;
};

TEST_F(LiquidEmitterTest, PoursTaggedDropsUpToItsCountWithoutOverlap) {
    auto* probe = GameObject::Create("Probe")->AddComponent<SpawnProbe>();
    PourFull();
    EXPECT_EQ(probe->born, 60);
    // Two drops touch when their centres are two radii apart, so anything closer would be an
    // overlap.
    EXPECT_GE(probe->closest, 2.0f * emitter->particleRadius);
    s.Steps(20);
    EXPECT_EQ(emitter->liveCount(), 60);  // a looping emitter waits at its count
    EXPECT_EQ(emitter->poolSize(), 60u);
    for (LiquidParticle* p : Live()) {
        EXPECT_EQ(p->gameObject()->tag(), "Metaball_liquid");
        EXPECT_TRUE(p->gameObject()->transform().parent() == nullptr);  // never dragged by the tap
    }
    EXPECT_EQ(LiquidRegistry::Drops().size(), 60u);
}

TEST_F(LiquidEmitterTest, EachDropKeepsTheColourItWasEmittedWith) {
    Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    emitter->SetFillColor(red);
    emitter->StartEmitting();
    s.Steps(3);
    // Taken before the colour changes. If drops already out were repainted, fewer than this many
    // would still be red below.
    int reds = emitter->liveCount();
    ASSERT_GT(reds, 0);
    emitter->SetFillColor(green);
    s.Steps(3);
    EXPECT_EQ(emitter->GetFillColor(), green);
    int r = 0, g = 0;
    for (const LiquidDrop& d : LiquidRegistry::Drops()) {
        r += d.color == red;
        g += d.color == green;
        EXPECT_FLOAT_EQ(d.radius, emitter->particleRadius);
    }
    EXPECT_EQ(r, reds);
    EXPECT_EQ(g, emitter->liveCount() - reds);
    EXPECT_GT(g, 0);
}

TEST_F(LiquidEmitterTest, RestoreRemovesEveryDropAndTheirBodiesComeBackFromThePool) {
    PourFull();
    // Both counts are taken with all 60 drops out, as the level that each later round must return
    // to exactly.
    size_t objects = Object::LiveCount();
    int bodies = s.world().bodyCount();

    emitter->Restore();
    EXPECT_FALSE(emitter->emitting());
    EXPECT_EQ(emitter->liveCount(), 0);
    EXPECT_EQ(emitter->emittedCount(), 0);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(s.world().awakeBodyCount(), 0);
    // The circle spans heights 0.1 to 2.9 and 1.4 to each side, which keeps it clear of the cup's
    // own boxes, so any hit is a leftover drop.
    EXPECT_EQ(s.world().OverlapCircle({0, 1.5f}, 1.4f, LayerMask::All()), nullptr)
        << "a drop is still in the cup";

    // Pouring again reuses the same drops: nothing new is made, however often it is repeated.
    for (int round = 0; round < 3; ++round) {
        PourFull();
        EXPECT_EQ(emitter->poolSize(), 60u);
        EXPECT_EQ(Object::LiveCount(), objects);
        EXPECT_EQ(s.world().bodyCount(), bodies);
        emitter->Restore();
    }
}

TEST_F(LiquidEmitterTest, ADropRemovedByDeactivationIsReusedBeforeTheCountLimits) {
    PourFull();
    auto live = Live();
    ASSERT_EQ(live.size(), 60u);
    Handle<LiquidParticle> removed = live[5];
    // Deactivation alone takes the drop off the live count, 60 to 59, and out of the registry. The
    // looping emitter then fills the gap from its pool, which stays at 60.
    removed->gameObject()->SetActive(false);
    EXPECT_EQ(emitter->liveCount(), 59);
    EXPECT_EQ(Live().size(), 59u);
    s.Steps(5);
    EXPECT_EQ(emitter->liveCount(), 60);
    EXPECT_TRUE(removed->gameObject()->activeSelf());  // the same object, poured again
    EXPECT_EQ(emitter->poolSize(), 60u);
}

TEST_F(LiquidEmitterTest, AOneShotEmitterPoursItsCountThenStopsUntilRestored) {
    emitter->looping = false;
    emitter->particleCount = 10;
    emitter->StartEmitting();
    s.Steps(60);
    EXPECT_EQ(emitter->emittedCount(), 10);
    EXPECT_FALSE(emitter->emitting());
    // Leaves 9 live drops while the emitted count stays at 10. A one-shot emitter is limited by
    // what it has emitted, so starting it again adds nothing until Restore sets that count back to
    // zero.
    Live()[0]->gameObject()->SetActive(false);
    emitter->StartEmitting();
    s.Steps(10);
    EXPECT_EQ(emitter->liveCount(), 9);  // the batch is spent
    emitter->Restore();
    PourFull();
}

TEST_F(LiquidEmitterTest, ABlockedNozzleWaitsInsteadOfStackingDrops) {
    // The lid is 3 wide against a nozzle 1 wide, so no starting place is free.
    s.Box("Lid", {0, 3}, {3, 0.5f});  // right over the nozzle
    emitter->StartEmitting();
    s.Steps(20);
    EXPECT_EQ(emitter->liveCount(), 0);
}

TEST_F(LiquidEmitterTest, DestroyingTheEmitterTakesItsDropsWithIt) {
    emitter->StartEmitting();
    s.Steps(20);
    ASSERT_GT(emitter->liveCount(), 0);
    // The fixture's emitter pointer must not be used after this.
    DestroyImmediate(emitter->gameObject());
    s.Steps(1);
    EXPECT_EQ(LiquidRegistry::Count(), 0u);
    // Bodies of pooled drops would be counted too, so exactly three means that none were left
    // behind.
    EXPECT_EQ(s.world().bodyCount(), 3);  // the cup
}

}  // namespace
