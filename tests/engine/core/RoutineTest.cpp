/*
 * Checks how a component's routines start, wait, nest and end when a headless harness steps the
 * frames by hand. The fixture boots one scene holding a Runner, whose routines write to a log or a
 * counter, and the tests compare those after each batch of steps. A started routine runs at once
 * up to its first wait, so some results are there before a frame is stepped. Calls scheduled by
 * name go through the operations registered in Awake.
 */
#include <gtest/gtest.h>

#include "engine/harness/HeadlessHarness.h"

using namespace sip;

namespace {

class Runner : public Component {
    SIP_COMPONENT(Runner)
  public:
    std::vector<std::string> log;
    int ticks = 0;
    Routine IEGame(double s) {
        co_await Wait::GameSeconds(s);
        log.push_back("game");
    }
    Routine IEReal(double s) {
        co_await Wait::RealSeconds(s);
        log.push_back("real");
    }
    Routine IEChild() {
        co_await Wait::NextFrame();
        log.push_back("child");
    }
    Routine IEParent() {
        log.push_back("parent-start");
        co_await IEChild();
        log.push_back("parent-end");
    }
    // Counts before it waits, so starting it adds one tick and each stepped frame adds one more.
    Routine IEForever() {
        while (true) {
            ++ticks;
            co_await Wait::NextFrame();
        }
    }
    // Stops the component's routines from inside one of them. The body still runs on to its next
    // wait, and that is where it must stay, so the second entry has to be missing from the log.
    Routine IEStopSelf() {
        log.push_back("before");
        StopAllCoroutines();
        co_await Wait::NextFrame();
        log.push_back("never");
    }
    // A chain of routines each awaiting the next, the innermost waiting `wait` frames (0: none).
    Routine IEChain(int depth, int wait) {
        if (depth == 0) {
            for (int i = 0; i < wait; ++i) co_await Wait::NextFrame();
            ++ticks;
            co_return;
        }
        co_await IEChain(depth - 1, wait);
        ++ticks;
    }
    void Ping() { log.push_back("ping"); }
    virtual void Virtual() { log.push_back("base"); }
    void Awake() override {
        RegisterOperation("Ping", &Runner::Ping);
        // A pointer to a virtual member dispatches on the object, so this one registration also
        // serves Derived, which registers nothing itself.
        RegisterOperation("Virtual", &Runner::Virtual);
    }
};

class Derived : public Runner {
    SIP_COMPONENT(Derived)
  public:
    void Virtual() override { log.push_back("derived"); }
};

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.Boot("Main", [](Scene&) { GameObject::Create("R")->AddComponent<Runner>(); });
        r = h.Find("R")->GetComponent<Runner>();
    }
    HeadlessHarness h;
    Runner* r = nullptr;
};

TEST_F(RoutineTest, GameTimeStandsStillAtScaleZeroButRealTimeRuns) {
    r->StartCoroutine(r->IEGame(0.5));
    r->StartCoroutine(r->IEReal(0.5));
    Time::SetTimeScale(0.0f);
    h.StepSeconds(1.0);
    EXPECT_EQ(r->log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.0f);
    // Game time is now 0.49 s into the 0.5 s wait, as the second spent at scale zero added
    // nothing; the next 0.02 s carry it past the end.
    h.StepSeconds(0.49);
    EXPECT_EQ(r->log.size(), 1u);
    h.StepSeconds(0.02);
    EXPECT_EQ(r->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    r->StartCoroutine(r->IEParent());
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent-start"}));
    h.Step();
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent-start", "child", "parent-end"}));
}

// Handing over between a routine and the one it awaits goes through the scheduler, not through
// nested resumes or tail calls, so a deep chain neither overflows the stack nor loses a level, on
// the way in or out, at once or after waiting.
TEST_F(RoutineTest, DeepChainsOfAwaitedRoutinesHandOverWithoutGrowingTheStack) {
    constexpr int kDepth = 200000;
    for (int wait : {0, 2}) {
        r->ticks = 0;
        r->StartCoroutine(r->IEChain(kDepth, wait));
        // Each of the kDepth + 1 levels adds one tick. With no wait the whole chain finishes
        // inside StartCoroutine; with two, the innermost level is still waiting and nothing has
        // been counted.
        EXPECT_EQ(r->ticks, wait == 0 ? kDepth + 1 : 0) << wait;
        h.Step(wait);
        EXPECT_EQ(r->ticks, kDepth + 1) << wait;
        EXPECT_EQ(h.engine().routines().count(), 0u) << wait;
    }
}

TEST_F(RoutineTest, StopAndDeactivationAndDestructionEndRoutines) {
    RoutineId id = r->StartCoroutine(r->IEForever());
    h.Step(3);
    // One tick from the start and three from the steps.
    EXPECT_EQ(r->ticks, 4);
    r->StopCoroutine(id);
    h.Step(3);
    EXPECT_EQ(r->ticks, 4);
    r->StartCoroutine(r->IEForever());
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    h.Step(3);
    EXPECT_EQ(r->ticks, 5);  // stopped by the deactivation
    r->StartCoroutine(r->IEForever());
    EXPECT_EQ(h.engine().routines().count(), 1u);
    h.engine().DestroyImmediate(r->gameObject());
    EXPECT_EQ(h.engine().routines().count(), 0u);
    h.Step(2);  // nothing resumes into the freed component (ASan would see it)
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    r->StartCoroutine(r->IEStopSelf());
    h.Step(2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, InvokeByNameReachesOverridesAndWaitsInGameTime) {
    auto* d = GameObject::Create("D")->AddComponent<Derived>();
    d->Invoke("Virtual", 0.1f);
    d->Invoke("Ping", 0.0f);
    EXPECT_TRUE(d->IsInvoking("Virtual"));
    h.Step();
    EXPECT_EQ(d->log, (std::vector<std::string>{"ping"}));
    h.StepSeconds(0.1);
    EXPECT_EQ(d->log, (std::vector<std::string>{"ping", "derived"}));
    d->Invoke("Ping", 0.05f);
    d->CancelInvoke("Ping");
    h.StepSeconds(0.1);
    EXPECT_EQ(d->log.size(), 2u);
}

}  // namespace
