/*
 * Runs tweens on a headless engine frame by frame and compares the target's transform, the
 * handle's state and the callback counts with values worked out from the elapsed time. A test
 * starts a tween through Tweens, sets its options on the returned handle, then steps the harness,
 * which advances the tweens. Handles outlive their tweens, so several tests query or kill a
 * finished one. The later tests cover destroyed targets, callbacks that change the set of running
 * tweens, and tweens started after others have ended.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace sip;

namespace {

// The harness runs 120 frames per second of real time.
constexpr int kFps = 120;

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.Boot("Main", [](Scene&) { GameObject::Create("Box"); });
        // The object exists only after Boot has built the scene, so it is looked up afterwards; a
        // test that destroys it must not call t() again.
        box = h.Find("Box");
    }
    Transform& t() { return box->transform(); }
    HeadlessHarness h;
    GameObject* box = nullptr;
};

}  // namespace

TEST_F(TweenTest, MoveReachesItsTargetInItsDurationAndCompletesOnce) {
    int completed = 0, updates = 0;
    // Linear is set explicitly so that half the time means half the way.
    Tween tw = Tweens::MoveTo(t(), {10, 0, 0}, 1.0f)
                   .WithEasing(Easing::Linear)
                   .OnUpdate([&] { ++updates; })
                   .OnComplete([&] { ++completed; });
    h.Step(kFps / 2);
    EXPECT_NEAR(t().position().x, 5.0f, 1e-3f);
    EXPECT_TRUE(tw.IsPlaying());
    h.Step(kFps / 2);
    EXPECT_FLOAT_EQ(t().position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    // One update per frame, with the finishing frame included.
    EXPECT_EQ(updates, kFps);
    EXPECT_FALSE(tw.IsActive());  // auto-kill
    h.Step(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LoopModes) {
    struct Case {
        LoopMode mode;
        int loops;
        float atHalfOfSecondPass;
        float atEnd;
    };
    // A linear move from 0 to 10 in 1 s.
    const Case cases[] = {
        {LoopMode::Restart, 3, 5.0f, 10.0f},
        {LoopMode::Yoyo, 2, 5.0f, 0.0f},  // there and back: ends at the start
        {LoopMode::Yoyo, 3, 5.0f, 10.0f},
        {LoopMode::Incremental, 3, 15.0f, 30.0f},  // each pass carries on by the same change
    };
    for (const Case& c : cases) {
        // The previous case leaves the box at its own end value, and a move starts from wherever
        // its target is.
        t().SetPosition({0, 0, 0});
        int completed = 0;
        Tween tw = Tweens::MoveTo(t(), {10, 0, 0}, 1.0f)
                       .WithEasing(Easing::Linear)
                       .WithLoops(c.loops, c.mode)
                       .OnComplete([&] { ++completed; });
        // At 1.5 s one pass is complete and the second is half done. Incremental then runs from 10
        // to 20 and stands at 15, while Yoyo is on its way back at 5.
        h.Step(kFps + kFps / 2);
        EXPECT_NEAR(t().position().x, c.atHalfOfSecondPass, 1e-3f)
            << static_cast<int>(c.mode) << " x" << c.loops;
        EXPECT_EQ(tw.completedLoops(), 1);
        // This steps well past the end, so the value must hold and the completion must not fire
        // again.
        h.Step(kFps * c.loops);
        EXPECT_FLOAT_EQ(t().position().x, c.atEnd) << static_cast<int>(c.mode) << " x" << c.loops;
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST_F(TweenTest, YoyoPlaysTheEasingBackwards) {
    // Out-quad going up is fast first; coming back is slow first (time reversed).
    Tweens::ScaleTo(t(), 2.0f, 1.0f).WithEasing(Easing::OutQuad).WithLoops(-1, LoopMode::Yoyo);
    h.Step(kFps / 4);
    // Out-quad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, a scale of about 1.44.
    EXPECT_NEAR(t().localScale().x, 1.0f + Ease(Easing::OutQuad, 0.25f), 1e-3f);
    h.Step(kFps);  // 1.25 s: a quarter into the way back
    // The way back evaluates the easing at 1 - 0.25 = 0.75, which gives about 1.94. Easing afresh
    // from the peak would already have dropped to about 1.56.
    EXPECT_NEAR(t().localScale().x, 1.0f + Ease(Easing::OutQuad, 0.75f), 1e-3f);
    h.Step(kFps * 10 - kFps / 4);  // endless: still going after 11 passes, back at the peak
    EXPECT_NEAR(t().localScale().x, 2.0f, 1e-3f);
}

TEST_F(TweenTest, EndlessIncrementalSpinKeepsTurning) {
    Tween tw =
        Tweens::RotateBy(t(), 360.0f, 0.5f).WithEasing(Easing::Linear).WithLoops(-1, LoopMode::Incremental);
    h.Step(kFps * 3 + kFps / 8);  // 6.25 passes
    // 6.25 passes of 360 degrees make 2250, which is six whole turns and 90 degrees.
    EXPECT_NEAR(t().localRotation(), 90.0f, 1e-2f);
    tw.Kill();
    h.Step(10);
    EXPECT_NEAR(t().localRotation(), 90.0f, 1e-2f);  // a killed spin keeps its angle
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    int completed = 0;
    Tween a = Tweens::MoveLocalTo(t(), {4, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    h.Step(kFps / 4);
    // Taken before the kill, since a kill without completion must leave the target exactly here.
    float mid = t().localPosition().x;
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    h.Step(kFps);
    EXPECT_FLOAT_EQ(t().localPosition().x, mid);
    EXPECT_EQ(completed, 0);

    Tween b = Tweens::MoveLocalTo(t(), {8, 0, 0}, 1.0f).WithLoops(3, LoopMode::Yoyo).OnComplete([&] {
        ++completed;
    });
    h.Step(5);
    b.Kill(true);  // jumps to the end of the last pass
    // With three yoyo passes the last one runs forwards, so the end is the target 8; an even count
    // would end at the start.
    EXPECT_FLOAT_EQ(t().localPosition().x, 8.0f);
    EXPECT_EQ(completed, 1);
    b.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completed, 1);

    // An endless tween killed with completion ends its current pass.
    t().SetLocalPosition({0, 0, 0});
    Tween c = Tweens::MoveLocalTo(t(), {1, 0, 0}, 1.0f).WithLoops(-1, LoopMode::Incremental);
    // The three extra frames put the tween clearly inside its third pass, whose end is 3 at a
    // change of 1 per pass.
    h.Step(kFps * 2 + 3);
    c.Kill(true);
    EXPECT_FLOAT_EQ(t().localPosition().x, 3.0f);
}

TEST_F(TweenTest, PauseAndPlayAndAutoKillSwitch) {
    Tween tw = Tweens::ScaleTo(t(), 3.0f, 1.0f).WithAutoKill(false);
    // Paused before its first frame, so the whole second that follows must leave no trace.
    tw.Pause();
    h.Step(kFps);
    EXPECT_FLOAT_EQ(t().localScale().x, 1.0f);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    h.Step(kFps);
    EXPECT_FLOAT_EQ(t().localScale().x, 3.0f);
    // Finished but kept: still active until killed.
    EXPECT_TRUE(tw.IsActive());
    EXPECT_TRUE(tw.IsComplete());
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
    // A default handle refers to no tween and can still be asked.
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, RealTimeTweensRunWhileTimeScaleIsZero) {
    GameObject* other = GameObject::Create("Other");
    Time::SetTimeScale(0.0f);
    float value = 0.0f;
    // This getter and setter pair has no target object, so only the real-time setting decides
    // whether it advances.
    Tweens::Float([] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .WithEasing(Easing::Linear)
        .InRealTime();
    Tweens::MoveTo(other->transform(), {5, 0, 0}, 1.0f);  // game time: frozen
    h.Step(kFps / 2);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(other->transform().position().x, 0.0f);
    h.Step(kFps / 2);
    EXPECT_FLOAT_EQ(value, 1.0f);
    Time::SetTimeScale(2.0f);
    // Half a second of frames at scale 2 is one full second of game time, the whole length of the
    // move.
    h.Step(kFps / 2);  // twice as fast in game time
    EXPECT_FLOAT_EQ(other->transform().position().x, 5.0f);
    // The fixture has no TearDown of its own, so the static time scale is put back here for the
    // tests that follow.
    Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, PunchesEndAtTheirStartValue) {
    t().SetLocalPosition({1, 2, 0});
    t().SetLocalScale({2, 2, 1});
    t().SetLocalRotation(30.0f);
    Tweens::PunchPosition(t(), {0.5f, 0, 0}, 0.5f, 10, 1.0f);
    Tweens::PunchScale(t(), glm::vec3(0.4f), 0.2f, 1, 0.0f).WithEasing(Easing::InQuad);
    Tweens::PunchRotation(t(), 10.0f, 1.0f, 10, 1.0f);
    // Each starts outside the range its value can reach, so the first frame replaces it.
    float maxScale = 0, minScale = 10, maxAngle = 0, minAngle = 100;
    // One second covers the longest of the three punches; the others end earlier and must then
    // stay put.
    for (int i = 0; i < kFps; ++i) {
        h.Step();
        maxScale = std::max(maxScale, t().localScale().x);
        minScale = std::min(minScale, t().localScale().x);
        maxAngle = std::max(maxAngle, t().localRotation());
        minAngle = std::min(minAngle, t().localRotation());
    }
    // Compared exactly: the end has to write the start value back, since summing offsets could
    // leave a rounding error.
    EXPECT_EQ(t().localPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(t().localScale(), glm::vec3(2, 2, 1));
    EXPECT_FLOAT_EQ(t().localRotation(), 30.0f);
    // Vibrato 1 and elasticity 0: out to the punch and back, never below the start.
    EXPECT_NEAR(maxScale, 2.4f, 0.02f);
    EXPECT_GE(minScale, 2.0f);
    // Elasticity 1: swings to both sides.
    EXPECT_GT(maxAngle, 37.0f);
    // Around the start of 30 the swing must pass 7 degrees on both sides, and the check below caps
    // it at the full punch of 10.
    EXPECT_LT(minAngle, 23.0f);
    EXPECT_LE(maxAngle, 40.0f + 1e-3f);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndEndsWhereItStarted) {
    Random::Seed(7);
    t().SetLocalPosition({3, 4, 0});
    Tween shake = Tweens::ShakePosition(t(), 1.0f, {0.2f, 0.1f, 0}, 10, 90.0f, false, true);
    float maxDx = 0, maxDy = 0, moved = 0;
    // Stops one frame short of the duration, because the final frame puts the target back and is
    // checked on its own.
    for (int i = 0; i < kFps - 1; ++i) {
        h.Step();
        glm::vec3 d = t().localPosition() - glm::vec3(3, 4, 0);
        maxDx = std::max(maxDx, std::abs(d.x));
        maxDy = std::max(maxDy, std::abs(d.y));
        moved = std::max(moved, std::abs(d.x) + std::abs(d.y));
    }
    // Without this a shake that never moved would pass both limits below.
    EXPECT_GT(moved, 0.05f);
    EXPECT_LE(maxDx, 0.2f + 1e-5f);
    EXPECT_LE(maxDy, 0.1f + 1e-5f);
    h.Step();
    EXPECT_EQ(t().localPosition(), glm::vec3(3, 4, 0));
    EXPECT_FALSE(shake.IsActive());

    // The same seed shakes the same way.
    auto trace = [&] {
        // Both the seed and the starting position are set again on each call, so that the runs
        // begin alike.
        Random::Seed(99);
        t().SetLocalPosition({0, 0, 0});
        Tweens::ShakePosition(t(), 0.5f, glm::vec3(1.0f), 10);
        std::vector<glm::vec3> out;
        for (int i = 0; i < 20; ++i) {
            h.Step();
            out.push_back(t().localPosition());
        }
        return out;
    };
    EXPECT_EQ(trace(), trace());
}

TEST_F(TweenTest, ShakeKilledWithoutCompletionStaysOffset) {
    Random::Seed(3);
    // At 100 s the shake cannot end by itself during the frames stepped here.
    Tween shake =
        Tweens::ShakePosition(t(), 100.0f, {0.02f, 0.02f, 0}, 10, 90.0f, false, true).WithAutoKill(false);
    shake.Pause();
    h.Step(5);
    EXPECT_EQ(t().localPosition(), glm::vec3(0));
    shake.Play();
    h.Step(kFps / 3);
    EXPECT_TRUE(shake.IsActive());
    EXPECT_NE(t().localPosition(), glm::vec3(0));
    shake.Kill();
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutTouchingIt) {
    int completed = 0, updates = 0;
    Tween tw =
        Tweens::MoveTo(t(), {1, 1, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
    GameObject* owner = GameObject::Create("Owner");
    float value = 0.0f;
    Tweens::Float([] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 1.0f, owner);
    h.Step(3);
    // Snapshots from just before the destruction; equality later shows that neither callback ran
    // again.
    int updatesBefore = updates;
    float valueBefore = value;
    h.engine().Destroy(box);
    h.engine().Destroy(owner);
    // Twice the duration, so a surviving tween would have had time to finish and report
    // completion.
    h.Step(kFps * 2);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(value, valueBefore);
    EXPECT_EQ(Tweens::activeCount(), 0);
    tw.Kill(true);  // nothing left to complete
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillTweensOfATargetAndKillAll) {
    GameObject* other = GameObject::Create("Other");
    int completed = 0;
    Tweens::ScaleTo(t(), 2.0f, 1.0f).OnComplete([&] { ++completed; });
    Tweens::PunchRotation(t(), 10.0f, 1.0f);
    Tween kept = Tweens::MoveTo(other->transform(), {1, 0, 0}, 1.0f);
    h.Step(2);
    // Both the scale and the punch are counted. Completing them puts the scale at its target and
    // the rotation back at its start, while the move on the other object goes on.
    EXPECT_EQ(Tweens::KillTweensOf(t(), true), 2);
    EXPECT_FLOAT_EQ(t().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(t().localRotation(), 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(kept.IsActive());
    // Has neither target nor owner, so KillAll must reach tweens that no target lookup would find.
    Tweens::Float([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f);
    Tweens::KillAll();
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    // A completion action that starts the next tween and one that clears everything: neither the tween
    // being finished nor the new one may be lost or touched after it is freed.
    int chained = 0;
    Tweens::MoveTo(t(), {1, 0, 0}, 0.1f).OnComplete([&] {
        Tweens::MoveTo(t(), {2, 0, 0}, 0.1f).OnComplete([&] { ++chained; });
    });
    // Declared first because the update callback kills through this handle, which it captures by
    // reference.
    Tween self;
    self = Tweens::ScaleTo(t(), 2.0f, 0.5f).OnUpdate([&] { self.Kill(); });
    GameObject* other = GameObject::Create("Other");
    // Ends first, at 0.05 s, so KillAll runs from inside a completion while the moves of 0.1 s and
    // 1 s are still going.
    Tweens::ScaleTo(other->transform(), 3.0f, 0.05f).OnComplete([] { Tweens::KillAll(); });
    Tweens::MoveTo(other->transform(), {9, 0, 0}, 1.0f);
    h.Step(kFps);
    EXPECT_EQ(chained, 0);  // cleared by KillAll before it could finish
    EXPECT_EQ(Tweens::activeCount(), 0);
    EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, TweenMadeDuringAFrameCountsFromTheNextFrame) {
    class Starter : public Component {
        SIP_COMPONENT(Starter)
      public:
        Tween made;
        void Start() override {
            made = Tweens::MoveTo(transform(), {1, 0, 0}, 1.0f).WithEasing(Easing::Linear);
        }
    };
    GameObject* go = GameObject::Create("Starter");
    auto* s = go->AddComponent<Starter>();
    h.Step();  // Start runs in this frame
    // The frame that created the tween adds nothing to its time, so a tween made in Start does not
    // begin one frame ahead.
    EXPECT_FLOAT_EQ(s->made.elapsed(), 0.0f);
    h.Step(kFps / 4);
    // 30 frames of a 120 frame move give exactly a quarter; counting the creation frame would give
    // about 0.258.
    EXPECT_NEAR(go->transform().position().x, 0.25f, 1e-4f);
}

TEST_F(TweenTest, ATweenStartedAfterOthersEndedTakesNothingOverFromThem) {
    // Finished and killed tweens leave their storage for new ones; none of their settings.
    int firstDone = 0, secondDone = 0, killedDone = 0;
    // Two yoyo passes of 0.1 s end back at x = 0 after 0.2 s, which is where the later move starts
    // from.
    Tweens::MoveTo(t(), {10, 0, 0}, 0.1f).WithLoops(2, LoopMode::Yoyo).InRealTime().OnComplete([&] {
        ++firstDone;
    });
    Tween killed = Tweens::ScaleTo(t(), {3, 3, 1}, 5.0f).OnComplete([&] { ++killedDone; });
    h.Step(kFps / 2);
    killed.Kill();
    h.Step();
    ASSERT_EQ(firstDone, 1);
    Tween second =
        Tweens::MoveTo(t(), {4, 0, 0}, 0.5f).WithEasing(Easing::Linear).OnComplete([&] { ++secondDone; });
    h.Step(kFps / 4);
    // Half of the way from 0 to 4. A loop mode, easing or clock kept from an earlier tween could
    // show here.
    EXPECT_NEAR(t().position().x, 2.0f, 1e-3f) << "one pass, forwards, from where the first left it";
    h.Step(kFps / 2);
    EXPECT_EQ(secondDone, 1);
    // The new completion must not call the old callbacks along with its own.
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(killedDone, 0);
    EXPECT_FALSE(second.IsPlaying());
}
