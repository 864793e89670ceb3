/*
 * Checks the static haptics calls with no system installed, with a recording device, and with a
 * controller device that has no controller. The calls reach the device owned by the engine's
 * haptics system, and the recorder keeps counts and the last continuous effect for the test to
 * read.
 */
#include <gtest/gtest.h>

#include "engine/haptics/ControllerHaptics.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/harness/HeadlessHarness.h"

using namespace sip;

namespace {

TEST(Haptics, WithoutASystemNothingIsSupportedAndCallsAreHarmless) {
    HeadlessHarness h;
    EXPECT_FALSE(Haptics::IsSupported());
    Haptics::PlayPattern(HapticKind::HeavyImpact);
    Haptics::PlayContinuous({});
    Haptics::StopContinuous();
    EXPECT_FALSE(Haptics::continuousActive());
}

TEST(Haptics, RecorderCountsImpactsAndTimesTheContinuousEffect) {
    HeadlessHarness h;
    auto& sys = h.engine().AddSystem<HapticsSystem>(std::make_unique<RecordingHaptics>());
    // The system owns the device; the cast holds because a RecordingHaptics was handed over just
    // above.
    auto& rec = static_cast<RecordingHaptics&>(sys.device());
    EXPECT_TRUE(Haptics::IsSupported());
    Haptics::PlayPattern(HapticKind::MediumImpact);
    Haptics::PlayPattern(HapticKind::MediumImpact);
    Haptics::PlayPattern(HapticKind::HeavyImpact, true, true);
    EXPECT_EQ(rec.impacts(), 3);
    EXPECT_EQ(rec.impacts(HapticKind::MediumImpact), 2);
    EXPECT_EQ(rec.impacts(HapticKind::SoftImpact), 0);

    Haptics::PlayContinuous({0.2f, 0.2f, 0.5f, HapticKind::SoftImpact, true});
    EXPECT_TRUE(Haptics::continuousActive());
    EXPECT_FLOAT_EQ(rec.lastContinuous()->intensity, 0.2f);
    // The third value is the duration in seconds: an effect of 0.5 is still running after 0.4 and
    // over after 0.6.
    h.StepSeconds(0.4);
    EXPECT_TRUE(Haptics::continuousActive());
    h.StepSeconds(0.2);
    EXPECT_FALSE(Haptics::continuousActive());

    // Long enough that it cannot run out here, so only the explicit stop ends it, even while the
    // engine is paused.
    Haptics::PlayContinuous({0.2f, 0.2f, 10000.0f, HapticKind::SoftImpact, true});
    h.engine().SetPaused(true);
    h.Step();
    EXPECT_TRUE(Haptics::continuousActive());
    Haptics::StopContinuous();
    EXPECT_FALSE(Haptics::continuousActive());
    EXPECT_EQ(rec.continuousStarts(), 2);

    rec.SetSupported(false);
    EXPECT_FALSE(Haptics::IsSupported());
}

TEST(Haptics, DesktopWithoutControllerHasNoHaptics) {
    HeadlessHarness h;
    h.engine().AddSystem<HapticsSystem>(std::make_unique<ControllerHaptics>());
    EXPECT_FALSE(Haptics::IsSupported());
    Haptics::PlayContinuous({0.5f, 0.5f, 1.0f, HapticKind::SoftImpact, true});
    h.Step();
    Haptics::StopContinuous();
    EXPECT_FALSE(Haptics::continuousActive());
}

}  // namespace
