#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopMode.h"

namespace sip {

// A handle to a running animation made by Tweens (moves, scales, punches, shakes, float tweens). A
// default-constructed Tween is empty; a handle whose tween was killed or has finished (with auto-kill
// on) reads as inactive and every call on it does nothing. The settings return the handle so that
// they chain: Tweens::ScaleTo(t, 1.0f, 0.25f).WithEasing(Easing::OutBack).InRealTime().
class Tween {
  public:
    Tween() = default;
    explicit Tween(uint64_t id) : id_(id) {}

    // Not killed yet. A finished tween with auto-kill switched off stays active until killed.
    bool IsActive() const;
    // Active, not paused and not finished.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Stops the tween. With `complete` it first jumps to its end value (the end of the last pass, or
    // of the current pass when it loops forever) and runs its completion action.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    Tween& WithEasing(Easing easing);
    Tween& WithCurve(AnimationCurve curve);
    // `count` passes in all (1 plays once), -1 loops forever.
    Tween& WithLoops(int count, LoopMode mode = LoopMode::Restart);
    // Real (unscaled) time keeps running while the time scale is 0; the default is game time.
    Tween& InRealTime(bool realTime = true);
    // Auto-kill (on by default) removes the tween once it has finished.
    Tween& WithAutoKill(bool autoKill);
    // After every step of the tween, its last one included.
    Tween& OnUpdate(std::function<void()> action);
    // Once, when the tween finishes (or is killed with completion); never when killed without.
    Tween& OnComplete(std::function<void()> action);

    // Seconds played in the current pass, and passes finished so far.
    float elapsed() const;
    int completedLoops() const;
    uint64_t id() const { return id_; }
    bool operator==(const Tween&) const = default;

  private:
    uint64_t id_ = 0;
};

}  // namespace sip
