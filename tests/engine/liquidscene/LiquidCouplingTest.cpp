#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/liquid/LiquidSolver.h"
#include "engine/liquidscene/LiquidCoupling.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/liquidscene/LiquidParticle.h"
#include "engine/physics/Collision2D.h"
#include "support/PhysicsScene.h"

using namespace sip;

namespace {

constexpr int kLiquidLayer = 4, kGhostLayer = 9;

// Notes what it hears, and what it heard it from.
class Ear : public Component {
    SIP_COMPONENT(Ear)
  public:
    int enters = 0, exits = 0, contacts = 0;
    bool removeOnExit = false, removeOnContact = false;
    bool allTagged = true, allDrops = true;
    LiquidEmitter* from = nullptr;
    void Heard(Collider2D& c) {
        GameObject* go = c.gameObject();
        allTagged = allTagged && go->CompareTag("Metaball_liquid") && go->layer() == kLiquidLayer;
        auto* drop = go->GetComponent<LiquidParticle>();
        allDrops = allDrops && drop && drop->emitter() == from;
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        ++enters;
        Heard(other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        ++exits;
        Heard(other);
        if (removeOnExit) other.gameObject()->SetActive(false);
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++contacts;
        Heard(*c.collider);
        EXPECT_LT(c.normal.y, -0.9f);  // from the drop down into the floor
        if (removeOnContact) c.gameObject->SetActive(false);
    }
};

class LiquidCouplingTest : public ::testing::Test {
  protected:
    void SetUp() override { Random::Seed(5); }

    LiquidEmitter* Tap(glm::vec2 at, glm::vec2 velocity, int count) {
        GameObject* tap = s.Inactive("Tap", at);
        auto* e = tap->AddComponent<LiquidEmitter>();
        e->particleCount = count;
        e->looping = false;
        e->emissionRate = 500.0f;
        e->particleRadius = 0.05f;
        e->nozzleWidth = 1.0f;
        e->initialVelocity = velocity;
        e->spread = 0.0f;
        e->layer = kLiquidLayer;
        tap->SetActive(true);
        e->StartEmitting();
        return e;
    }
    Ear* Listen(GameObject* go, LiquidEmitter* from) {
        auto* ear = go->AddComponent<Ear>();
        ear->from = from;
        return ear;
    }
    int ActiveStandIns() {
        int n = 0;
        for (auto* p : s.h.engine().FindObjectsOfType<LiquidParticle>())
            n += p->gameObject()->activeInHierarchy();
        return n;
    }
    LiquidSolver& solver() { return LiquidCoupling::Of(s.world()).solver(); }

    test::PhysicsScene s;
};

TEST_F(LiquidCouplingTest, TriggerAreasHearEachDropEnterAndLeaveOnceAsATaggedDrop) {
    GameObject* area = s.Box("Area", {0, 0}, {1, 4}, true);
    LiquidEmitter* tap = Tap({-2, 0}, {6, 0}, 40);
    Ear* ear = Listen(area, tap);
    s.world().SetGravity({0, 0});
    s.Steps(100);
    EXPECT_EQ(tap->emittedCount(), 40);
    EXPECT_EQ(ear->enters, 40);
    EXPECT_EQ(ear->exits, 40);
    EXPECT_TRUE(ear->allTagged);
    EXPECT_TRUE(ear->allDrops);
    EXPECT_EQ(tap->liveCount(), 40);  // hearing a drop leave does not remove it
    EXPECT_EQ(ActiveStandIns(), 0);
}

TEST_F(LiquidCouplingTest, DropsRemovedInACallbackGoAndRestoredDropsAreNotHeardLeaving) {
    GameObject* area = s.Box("Area", {0, 0}, {1, 4}, true);
    LiquidEmitter* tap = Tap({-2, 0}, {6, 0}, 40);
    Ear* ear = Listen(area, tap);
    ear->removeOnExit = true;
    s.world().SetGravity({0, 0});
    s.Steps(100);
    EXPECT_EQ(ear->exits, 40);
    EXPECT_EQ(tap->liveCount(), 0);
    EXPECT_EQ(solver().count(), 0u);

    // Drops sitting in the area when their emitter takes them back.
    tap->transform().SetPosition({0, 0, 0});
    tap->initialVelocity = {0, 0};
    tap->Restore();
    tap->StartEmitting();
    s.Steps(10);
    ASSERT_GT(tap->liveCount(), 0);
    int exits = ear->exits;
    tap->Restore();
    s.Steps(2);
    EXPECT_EQ(ear->exits, exits);
    EXPECT_EQ(solver().count(), 0u);
}

TEST_F(LiquidCouplingTest, ContactsBeginOncePerTouchAndIgnoredLayersAreLeftAlone) {
    s.world().IgnoreLayerCollision(kLiquidLayer, kGhostLayer);
    GameObject* ghost = s.Box("Ghost", {0, 0.5f}, {4, 0.2f}, false, kGhostLayer);
    GameObject* floor = s.Box("Floor", {0, -0.25f}, {4, 0.5f});
    s.Box("Left", {-2.25f, 1}, {0.5f, 3});
    s.Box("Right", {2.25f, 1}, {0.5f, 3});
    LiquidEmitter* tap = Tap({0, 1.5f}, {0, -2}, 150);
    Ear* ghostEar = Listen(ghost, tap);
    Ear* floorEar = Listen(floor, tap);
    s.Steps(250);
    ASSERT_EQ(tap->liveCount(), 150);
    EXPECT_EQ(ghostEar->contacts, 0);
    for (glm::vec2 p : solver().positions()) EXPECT_LT(p.y, 0.5f);  // fell through the ghost
    EXPECT_GT(floorEar->contacts, 30);
    EXPECT_TRUE(floorEar->allTagged);
    int settled = floorEar->contacts;
    s.Steps(100);
    EXPECT_EQ(floorEar->contacts, settled) << "resting drops were reported again";

    // A solid that removes what touches it takes every drop that lands on it: the floor goes, and
    // the liquid falls onto one.
    GameObject* sink = s.Box("Sink", {0, -3}, {6, 0.5f});
    Ear* sinkEar = Listen(sink, tap);
    sinkEar->removeOnContact = true;
    floor->transform().SetPosition({0, -20, 0});
    s.Steps(100);
    EXPECT_EQ(tap->liveCount(), 0);
    EXPECT_EQ(sinkEar->contacts, 150);
    EXPECT_TRUE(sinkEar->allDrops);
}

TEST_F(LiquidCouplingTest, BodiesLighterThanTheLiquidFloatAsDeepAsTheirDensityAndHeavierOnesSink) {
    struct Case {
        float density;
        float startY;
        bool floats;
    };
    const Case cases[] = {{0.4f, 0.6f, true}, {0.7f, 0.6f, true}, {1.6f, 2.0f, false}, {3.0f, 2.0f, false}};
    for (auto weight : {LiquidSettings::Weight::Relaxation, LiquidSettings::Weight::Hydrostatic})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "density " << c.density << ", hydrostatic "
                                            << (weight == LiquidSettings::Weight::Hydrostatic));
            test::PhysicsScene scene;
            scene.Box("Floor", {0, -0.25f}, {5, 0.5f});
            scene.Box("Left", {-2.25f, 2.5f}, {0.5f, 5});
            scene.Box("Right", {2.25f, 2.5f}, {0.5f, 5});
            LiquidSolver& liquid = LiquidCoupling::Of(scene.world()).solver();
            LiquidSettings settings = liquid.settings();
            settings.weight = weight;
            liquid.SetSettings(settings);
            // Liquid about three units deep, placed directly, with room left where the body starts
            // (drops inside a solid would burst out of it at once and throw it about).
            for (int r = 0; r < 34; ++r)
                for (int k = 0; k < 39; ++k) {
                    glm::vec2 p{-1.9f + 0.1f * k + 0.05f * (r % 2), 0.05f + 0.088f * r};
                    if (std::abs(p.x) < 0.3f && std::abs(p.y - c.startY) < 0.3f) continue;
                    liquid.Add(-1, p, {0, 0}, PackedColor{}, 0.05f, 0);
                }
            GameObject* body = scene.Inactive("Topping", {0, c.startY});
            body->AddComponent<Rigidbody2D>()->useAutoMass = true;  // mass from the density
            auto* box = body->AddComponent<BoxCollider2D>();
            box->size = {0.5f, 0.5f};
            box->density = c.density;
            body->SetActive(true);
            scene.Steps(400);
            float y = body->transform().position().y;
            if (c.floats) {
                // The level of the liquid away from the body.
                float level = -1e9f;
                for (glm::vec2 p : liquid.positions())
                    if (std::abs(p.x) > 0.8f) level = std::max(level, p.y);
                // Its centre stands half its height above the level, less the part the liquid holds up.
                EXPECT_NEAR(y - level, 0.25f - 0.5f * c.density, 0.12f);
                // Settled there, not bobbing through it: drops it lifts must not keep lifting it.
                float lowest = y, highest = y;
                for (int i = 0; i < 50; ++i) {
                    scene.Steps(1);
                    lowest = std::min(lowest, body->transform().position().y);
                    highest = std::max(highest, body->transform().position().y);
                }
                EXPECT_LT(highest - lowest, 0.1f);
            } else {
                EXPECT_LT(y, 0.4f) << "did not sink to the floor";
                // The liquid over a sunk body rests like the rest (held up by its depth, it would
                // circulate around the body without end if the body broke the field).
                if (weight == LiquidSettings::Weight::Hydrostatic) {
                    float fastest = 0.0f;
                    for (glm::vec2 v : liquid.velocities())
                        fastest = std::max(fastest, v.x * v.x + v.y * v.y);
                    EXPECT_LT(std::sqrt(fastest), 0.05f) << "the liquid around the sunk body still moves";
                }
            }
        }
}

}  // namespace
