/*
 * Steps a headless engine through stretches of simulated time and checks when timers tick, what
 * they deliver and when they stop. Each test subscribes to a stream or sets a one-shot, steps the
 * harness, then compares the counts or timestamps its callbacks gathered. The callbacks write to
 * locals captured by reference, so no timer may be stepped after its test body has ended. The time
 * scale is static state, so the fixture puts it back to 1 after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/timer/TimerSystem.h"
#include "engine/timer/Timers.h"

using namespace sip;

namespace {

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.Boot("Main", [](Scene&) {});
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }
    HeadlessHarness h;
};

}  // namespace

TEST_F(TimerTest, IntervalTicksInRealTimeWhileTimeScaleIsZero) {
    Time::SetTimeScale(0.0f);
    std::vector<std::pair<double, bool>> seen;
    Stream<bool> odd = Timers::Interval(1.0).Map([](int64_t tick) { return tick % 2 == 1; });
    odd.Subscribe([&](bool v) { seen.emplace_back(Time::unscaledTime(), v); });
    h.StepSeconds(0.99);
    EXPECT_TRUE(seen.empty());  // the first tick comes one period after subscribing
    // That makes 3.01 s in all, so ticks 0, 1 and 2 fall at 1, 2 and 3 s and map to false, true,
    // false.
    h.StepSeconds(2.02);
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        // A tick can only be delivered by a frame, so it may come up to one frame of 1/120 s late.
        EXPECT_NEAR(seen[i].first, 1.0 + i, 1.0 / 120 + 1e-6) << i;
        EXPECT_EQ(seen[i].second, i % 2 == 1);
    }
    EXPECT_EQ(Time::time(), 0.0);  // game time never moved
}

TEST_F(TimerTest, MappingStepsChainAndEachSubscriptionRunsItsOwn) {
    int mappings = 0;
    auto stream = Timers::Interval(0.5)
                      .Map([&](int64_t t) {
                          ++mappings;
                          return static_cast<int>(t) * 10;
                      })
                      .Map([](int v) { return std::to_string(v); });
    std::vector<std::string> a, b;
    stream.Subscribe([&](std::string s) { a.push_back(s); });
    h.StepSeconds(0.5);
    stream.Subscribe([&](std::string s) { b.push_back(s); });  // starts its own count from now
    h.StepSeconds(1.0);
    EXPECT_EQ(a, (std::vector<std::string>{"0", "10", "20"}));
    EXPECT_EQ(b, (std::vector<std::string>{"0", "10"}));
    // Three ticks for the first subscriber and two for the second: the mapping runs once per
    // subscriber and tick, with no result shared.
    EXPECT_EQ(mappings, 5);
}

TEST_F(TimerTest, SubscriptionOfADestroyedOwnerEnds) {
    GameObject* owner = GameObject::Create("Watchdog");
    int ticks = 0;
    Connection s = Timers::Interval(0.1).Subscribe([&](int64_t) { ++ticks; }, owner);
    h.StepSeconds(0.35);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(s.Connected());
    h.engine().Destroy(owner);
    // The connection drops with the destroy call itself, before another frame runs.
    EXPECT_FALSE(s.Connected());
    h.StepSeconds(1.0);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(TimerSystem::Current()->activeCount(), 0);
}

TEST_F(TimerTest, OneShotFiresOnceAndCanBeCancelled) {
    int fired = 0, cancelledFired = 0;
    // The returned connection is thrown away and the timer still fires, so letting go of it does
    // not cancel.
    Timers::Once(0.15, [&] { ++fired; });
    Connection cancelled = Timers::Once(0.15, [&] { ++cancelledFired; });
    h.StepSeconds(0.14);
    EXPECT_EQ(fired, 0);
    cancelled.Disconnect();
    EXPECT_FALSE(cancelled.Connected());
    h.StepSeconds(0.02);
    EXPECT_EQ(fired, 1);
    h.StepSeconds(1.0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelledFired, 0);
}

TEST_F(TimerTest, ALateFrameDeliversOneTickAndKeepsTheRhythm) {
    auto& clock = static_cast<SimulatedClock&>(h.engine().clock());
    std::vector<double> at;
    Timers::Interval(0.1).Subscribe([&](int64_t) { at.push_back(Time::unscaledTime()); });
    clock.SetFrameSeconds(0.35);  // one long hitch covering three periods
    h.Step();
    clock.SetFrameSeconds(0.05);
    h.Step(2);  // 0.40 and 0.45: the ticks due at 0.2 and 0.3 are gone, the one at 0.4 comes
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 0.35, 1e-9);
    // Ticks stay on multiples of 0.1; counting a new period from the late tick would give 0.45
    // instead.
    EXPECT_NEAR(at[1], 0.40, 1e-9);
}

TEST_F(TimerTest, TicksMayCancelAndSubscribe) {
    int a = 0, later = 0;
    // Declared before the subscription so that the callback can capture it; the first tick comes
    // only in a later step, when it has been assigned.
    Connection sa;
    sa = Timers::Interval(0.1).Subscribe([&](int64_t) {
        if (++a == 2) {
            // The closure goes on using its captures after this call, so disconnecting must not
            // free it while it runs.
            sa.Disconnect();
            Timers::Once(0.1, [&] { ++later; });
        }
    });
    h.StepSeconds(1.0);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(later, 1);
}
