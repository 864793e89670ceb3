/*
 * Checks the easing functions and the keyed animation curve as plain numbers, with no engine
 * running. Single easings are compared with values worked out from their formulas, then a loop
 * checks the two ends of the whole range of easings. The curve is tested for its ready-made
 * shapes, for its keys and for times outside them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

using namespace sip;

TEST(EasingTest, KnownValues) {
    struct Case {
        Easing easing;
        float t;
        float expected;
    };
    const float pi = 3.14159265f;
    // The expected values are the formulas written out: in-out-quad at 0.75 is 1 - 2 * 0.25 * 0.25
    // = 0.875, and in-back at 0.5 is 0.25 * (1.35079 - 1.70158), about -0.088.
    const Case cases[] = {
        {Easing::Linear, 0.3f, 0.3f},
        {Easing::InQuad, 0.5f, 0.25f},
        {Easing::OutQuad, 0.5f, 0.75f},
        {Easing::InOutQuad, 0.25f, 0.125f},
        {Easing::InOutQuad, 0.75f, 0.875f},
        {Easing::InSine, 0.5f, 1.0f - std::cos(pi / 4)},
        {Easing::InOutSine, 0.5f, 0.5f},
        {Easing::InOutSine, 0.25f, (1.0f - std::cos(pi / 4)) / 2},
        {Easing::OutQuart, 0.5f, 0.9375f},
        {Easing::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},          // dips below 0
        {Easing::OutBack, 0.5f, 1.0f + 0.25f * (1.70158f - 2.70158f * 0.5f)},  // overshoots 1
        {Easing::OutBack, 0.8f, 1.0f + 0.04f * (1.70158f - 2.70158f * 0.2f)},
        // Outside 0..1 the time is clamped.
        {Easing::OutQuad, -1.0f, 0.0f},
        {Easing::InQuad, 2.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Ease(c.easing, c.t), c.expected, 1e-5f)
            << "easing " << static_cast<int>(c.easing) << " at " << c.t;
    EXPECT_LT(Ease(Easing::InBack, 0.3f), 0.0f);
    EXPECT_GT(Ease(Easing::OutBack, 0.7f), 1.0f);
}

TEST(EasingTest, EveryEasingStartsAtZeroAndEndsAtOne) {
    // The loop stops at InOutBack, so an easing declared after it is tested only if this bound
    // moves too.
    for (int e = 0; e <= static_cast<int>(Easing::InOutBack); ++e) {
        EXPECT_NEAR(Ease(static_cast<Easing>(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(Ease(static_cast<Easing>(e), 1.0f), 1.0f, 1e-5f) << e;
    }
}

TEST(EasingTest, AnimationCurveFollowsItsKeys) {
    EXPECT_NEAR(AnimationCurve::Linear().Evaluate(0.25f), 0.25f, 1e-6f);
    AnimationCurve smooth = AnimationCurve::EaseInOut();
    // The midpoint alone would also fit a straight line; the two checks after it tell the shapes
    // apart.
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);  // flat start
    EXPECT_GT(smooth.Evaluate(0.9f), 0.9f);  // flat end

    // Keys given out of order are sorted; the curve passes through every key and holds its ends.
    AnimationCurve c({{1.0f, 1.0f, 0, 0}, {0.0f, 0.0f, 0, 0}, {0.5f, 0.8f, 0, 0}});
    EXPECT_NEAR(c.Evaluate(0.5f), 0.8f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.0f), 0.0f, 1e-6f);
    // Before the first key its value 0 holds, and after the last key its value 1 holds, with no
    // extrapolation.
    EXPECT_NEAR(c.Evaluate(-3.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(7.0f), 1.0f, 1e-6f);
    // A curve without keys gives back the time it is asked for.
    EXPECT_NEAR(AnimationCurve().Evaluate(0.4f), 0.4f, 1e-6f);
}
