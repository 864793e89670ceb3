#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collision2D.h"
#include "support/PhysicsScene.h"

using namespace sip;

namespace {

// Writes every physics callback its object receives into a shared list, with what it could see.
class Listener : public Component {
    SIP_COMPONENT(Listener)
  public:
    std::vector<std::string>* log = nullptr;
    bool sawLockedWorld = false;
    std::vector<Collision2D> collisions;
    std::function<void(Listener&, Collider2D&)> onExit;
    std::function<void(Listener&, Collider2D&)> onEnter;
    std::function<void(Listener&, const Collision2D&)> onCollision;

    void OnTriggerEnter2D(Collider2D& other) override {
        Note("enter", other.gameObject()->name());
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        Note("exit", other.gameObject()->name());
        if (onExit) onExit(*this, other);
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        collisions.push_back(c);
        Note("hit", c.gameObject->name());
        if (onCollision) onCollision(*this, c);
    }

  private:
    void Note(const char* what, const std::string& other) {
        if (PhysicsWorld* w = PhysicsWorld::Current()) sawLockedWorld |= w->b2world().IsLocked();
        if (log) log->push_back(gameObject()->name() + " " + what + " " + other);
    }
};

class PhysicsCallbackTest : public ::testing::Test {
  protected:
    Listener* Listen(GameObject* go) {
        auto* l = go->AddComponent<Listener>();
        l->log = &log;
        return l;
    }
    test::PhysicsScene s;
    std::vector<std::string> log;
};

TEST_F(PhysicsCallbackTest, TriggerEnterAndExitReachBothObjectsAfterTheStep) {
    GameObject* area = s.Box("Area", {0, 0}, {2, 2}, true);
    GameObject* ball = s.Ball("Ball", {0, 3}, 0.25f);
    auto* la = Listen(area);
    auto* lb = Listen(ball);
    float yAtEnter = 100.0f;
    la->onEnter = [&](Listener&, Collider2D& other) { yAtEnter = other.transform().position().y; };
    s.Steps(150);
    EXPECT_EQ(log, (std::vector<std::string>{"Area enter Ball", "Ball enter Area", "Area exit Ball",
                                             "Ball exit Area"}));
    EXPECT_FALSE(la->sawLockedWorld || lb->sawLockedWorld);
    // The transform already shows the step that made the contact: the ball overlaps the area.
    EXPECT_LT(yAtEnter, 1.0f + 0.25f);
    EXPECT_GT(yAtEnter, 1.0f - 0.25f);
}

TEST_F(PhysicsCallbackTest, ContactBeginReachesBothSidesWithTheirOwnNormals) {
    GameObject* ground = s.Box("Ground", {0, 0}, {10, 1});
    GameObject* ball = s.Ball("Ball", {0, 2}, 0.5f);
    auto* lg = Listen(ground);
    auto* lb = Listen(ball);
    s.Steps(60);
    ASSERT_EQ(lg->collisions.size(), 1u);
    ASSERT_EQ(lb->collisions.size(), 1u);
    const Collision2D& onBall = lb->collisions[0];
    const Collision2D& onGround = lg->collisions[0];
    EXPECT_EQ(onBall.gameObject, ground);
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_EQ(onGround.gameObject, ball);
    EXPECT_EQ(onGround.rigidbody, ball->GetComponent<Rigidbody2D>());
    EXPECT_EQ(onBall.otherCollider, ball->GetComponent<Collider2D>());
    // Each side's normal points from the other collider towards itself.
    EXPECT_NEAR(onBall.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(onGround.normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(onBall.point.y, 0.5f, 0.05f);
    // The ground sees the ball coming down at it; the ball sees the ground coming up.
    EXPECT_LT(onGround.relativeVelocity.y, -1.0f);
    EXPECT_GT(onBall.relativeVelocity.y, 1.0f);
    EXPECT_FALSE(lg->sawLockedWorld || lb->sawLockedWorld);
}

TEST_F(PhysicsCallbackTest, DestroyingInsideCallbacksIsSafe) {
    // Several balls land in the same step on a floor that destroys whatever touches it, at once or
    // at the end of the frame; the balls also try to destroy the floor's listener.
    GameObject* floor = s.Box("Floor", {0, 0}, {20, 1});
    auto* lf = Listen(floor);
    lf->onCollision = [](Listener&, const Collision2D& c) {
        if (c.gameObject->name() == "Ball0")
            DestroyImmediate(c.gameObject);
        else
            Destroy(c.gameObject);
    };
    std::vector<Handle<GameObject>> balls;
    for (int i = 0; i < 4; ++i) {
        GameObject* b = s.Ball("Ball" + std::to_string(i), {-6.0f + 4.0f * i, 2.0f}, 0.5f);
        auto* l = Listen(b);
        l->onCollision = [](Listener& self, const Collision2D&) { Engine::Get().DestroyImmediate(&self); };
        balls.emplace_back(b);
    }
    s.Steps(60);
    for (auto& b : balls) EXPECT_FALSE(b) << "a ball survived";
    EXPECT_EQ(s.world().bodyCount(), 1);
    // Nothing that touched the floor is left to be delivered or to collide again.
    log.clear();
    s.Ball("Late", {0, 2}, 0.5f);
    s.Steps(60);
    EXPECT_EQ(log, (std::vector<std::string>{"Floor hit Late"}));
}

TEST_F(PhysicsCallbackTest, AnObjectDeactivatedOrDestroyedInsideATriggerIsReportedAsLeaving) {
    GameObject* area = s.Box("Area", {0, 0}, {4, 4}, true);
    s.Box("Floor", {0, -1.5f}, {4, 1});
    GameObject* ball = s.Ball("Ball", {0, 0}, 0.25f);
    Listen(area);
    auto* lb = Listen(ball);
    s.Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Area enter Ball", "Ball enter Area"}));
    log.clear();

    // At once, while the leaving collider still exists; the inactive ball hears nothing itself.
    bool stillThere = false;
    area->GetComponent<Listener>()->onExit = [&](Listener&, Collider2D& other) {
        stillThere = other.gameObject() == ball && !other.inSimulation();
    };
    ball->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"Area exit Ball"}));
    EXPECT_TRUE(stillThere);
    log.clear();

    ball->SetActive(true);
    s.Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Area enter Ball", "Ball enter Area"}));
    log.clear();

    // Destroyed in the middle of a frame: reported when it goes at the end of that frame.
    area->GetComponent<Listener>()->onExit = [&](Listener&, Collider2D& other) {
        stillThere = other.gameObject()->name() == "Ball";
    };
    lb->onCollision = [](Listener& self, const Collision2D&) { Destroy(self.gameObject()); };
    stillThere = false;
    s.Steps(40);  // the ball settles on the floor, which destroys it
    EXPECT_EQ(log.back(), "Area exit Ball");
    EXPECT_TRUE(stillThere);
}

TEST_F(PhysicsCallbackTest, ReenablingATriggerReportsWhatIsInsideAsEnteringAgain) {
    PhysicsSettings settings;
    settings.allowSleeping = true;
    GameObject* area = s.Box("Area", {0, 0}, {4, 4}, true);
    s.Box("Floor", {0, -1.5f}, {4, 1});
    GameObject* ball = s.Ball("Ball", {0, -0.5f}, 0.25f);
    Listen(area);
    Listen(ball);
    s.Steps(120);  // long enough for the ball to fall asleep on the floor
    ASSERT_FALSE(ball->GetComponent<Rigidbody2D>()->IsAwake());
    log.clear();

    auto* box = area->GetComponent<BoxCollider2D>();
    box->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"Area exit Ball", "Ball exit Area"}));
    log.clear();
    box->SetEnabled(true);
    EXPECT_TRUE(log.empty());
    s.Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Area enter Ball", "Ball enter Area"}));
}

TEST_F(PhysicsCallbackTest, ACallbackThatRemovesAnObjectMakesItLeaveOtherTriggersOnce) {
    // Two overlapping areas; the first removes the ball on entry, so the second never sees it stay.
    GameObject* first = s.Box("First", {0, 0}, {4, 4}, true);
    GameObject* second = s.Box("Second", {0, 0}, {4, 4}, true);
    GameObject* ball = s.Ball("Ball", {0, 0}, 0.25f);
    Listen(first)->onEnter = [](Listener&, Collider2D& other) { other.gameObject()->SetActive(false); };
    Listen(second);
    s.Steps(1);
    // Whichever pair came first, the ball is out of both and nobody heard an exit without an enter.
    EXPECT_FALSE(ball->activeSelf());
    int enters = 0, exits = 0;
    for (auto& l : log) {
        enters += l.find(" enter ") != std::string::npos;
        exits += l.find(" exit ") != std::string::npos;
    }
    EXPECT_EQ(enters, exits);
    EXPECT_GE(enters, 1);
}

TEST_F(PhysicsCallbackTest, ACompoundColliderReportsOneContactPerPair) {
    // A V of two edge segments: the ball lands in the crease touching both.
    GameObject* v = s.Inactive("V", {0, 0});
    auto* edge = v->AddComponent<EdgeCollider2D>();
    edge->points = {{-2, 2}, {0, 0}, {2, 2}};
    v->SetActive(true);
    GameObject* ball = s.Ball("Ball", {0, 2}, 0.5f);
    Listen(v);
    Listen(ball);
    s.Steps(100);
    EXPECT_EQ(log, (std::vector<std::string>{"V hit Ball", "Ball hit V"}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f * std::sqrt(2.0f), 0.05f);
}

}  // namespace
