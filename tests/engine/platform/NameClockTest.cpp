#include <gtest/gtest.h>

#include <ctime>

#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/NameClock.h"

using namespace sip;

namespace {

// Names made from the time must repeat in headless runs: on the simulated clock they count from
// 1970-01-01 00:00:00 UTC; elsewhere they are today's local time.
TEST(NameClock, FollowsTheSimulatedClockAndOtherwiseTheWallClock) {
    std::time_t wall = std::time(nullptr);
    std::tm today{};
    localtime_r(&wall, &today);
    std::tm outside = NameClock::Now();
    EXPECT_EQ(outside.tm_year, today.tm_year);
    EXPECT_EQ(outside.tm_yday, today.tm_yday);

    HeadlessHarness h;
    h.StepSeconds(2.5);
    std::tm simulated = NameClock::Now();
    EXPECT_EQ(simulated.tm_year, 70);
    EXPECT_EQ(simulated.tm_yday, 0);
    EXPECT_EQ(simulated.tm_hour, 0);
    EXPECT_EQ(simulated.tm_min, 0);
    EXPECT_EQ(simulated.tm_sec, 2);
}

}  // namespace
