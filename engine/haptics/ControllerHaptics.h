#pragma once
#include "engine/haptics/HapticsDevice.h"

namespace sip {

// Desktop haptics: a connected game controller's rumble. Without a controller that can rumble the
// device reports no haptics. Patterns rumble briefly only where rumble is allowed; a continuous
// vibration rumbles with its intensity until stopped or its duration is over (SDL caps one rumble
// request, so it is renewed while it runs).
class ControllerHaptics final : public HapticsDevice {
  public:
    bool IsSupported() const override;
    void PlayPattern(HapticKind kind, bool allowFallback, bool allowRumble) override;
    void PlayContinuous(const ContinuousHaptic& haptic) override;
    void StopContinuous(bool alsoRumble) override;
    bool continuousActive() const override { return running_ && now_ < endsAt_; }
    void Update(double now) override;
    void SetPaused(bool paused) override;

  private:
    void Rumble(float low, float high, double seconds);

    bool running_ = false;
    bool rumbling_ = false;
    bool paused_ = false;
    double now_ = 0.0;
    double endsAt_ = 0.0;
    double renewAt_ = 0.0;
    ContinuousHaptic current_;
};

}  // namespace sip
