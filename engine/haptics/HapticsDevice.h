#pragma once
#include "engine/haptics/HapticKind.h"

namespace sip {

// A continuous vibration: intensity and sharpness 0..1, for `duration` seconds (until stopped when
// longer than the game runs). Devices without continuous haptics play `fallback` once instead.
struct ContinuousHaptic {
    float intensity = 1.0f;
    float sharpness = 1.0f;
    float duration = 1.0f;
    HapticKind fallback = HapticKind::SoftImpact;
    bool allowRumble = true;  // a connected game controller rumbles too
};

// The back end of Haptics: a phone's haptics engine, a game controller's rumble, or a recorder.
class HapticsDevice {
  public:
    virtual ~HapticsDevice() = default;
    virtual bool IsSupported() const = 0;
    // `allowFallback`: a device without patterns may buzz plainly; `allowRumble`: a controller may rumble.
    virtual void PlayPattern(HapticKind kind, bool allowFallback, bool allowRumble) = 0;
    virtual void PlayContinuous(const ContinuousHaptic& haptic) = 0;
    virtual void StopContinuous(bool alsoRumble) = 0;
    // Whether a continuous vibration is running now (started, not stopped, duration not over).
    virtual bool continuousActive() const = 0;
    // Once per frame with real seconds since start.
    virtual void Update(double /*now*/) {}
    // The app went to the background (true) or came back: a rumbling motor rests meanwhile.
    virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace sip
