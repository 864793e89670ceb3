#pragma once
#include "engine/haptics/HapticsDevice.h"

namespace sip {

// The browser's vibration (navigator.vibrate), where it has one: a pattern is a short buzz or a few
// of them. It has no strength or sharpness, so a continuous vibration plays its fallback pattern
// once, as on a phone without continuous haptics; stopping it ends any buzz at once.
class PageVibration final : public HapticsDevice {
  public:
    bool IsSupported() const override;
    void PlayPattern(HapticKind kind, bool allowFallback, bool allowRumble) override;
    void PlayContinuous(const ContinuousHaptic& haptic) override;
    void StopContinuous(bool alsoRumble) override;
    bool continuousActive() const override { return false; }
};

}  // namespace sip
