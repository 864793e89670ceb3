#pragma once
#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/haptics/HapticsDevice.h"

namespace sip {

// Owns the haptics back end and gives it the frame's real time.
class HapticsSystem final : public EngineSystem {
  public:
    explicit HapticsSystem(std::unique_ptr<HapticsDevice> device);
    static HapticsSystem* Current();

    HapticsDevice& device() { return *device_; }
    void Update() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

  private:
    std::unique_ptr<HapticsDevice> device_;
};

// Haptics as game code uses them. Without a HapticsSystem every call does nothing and IsSupported
// is false.
class Haptics {
  public:
    static bool IsSupported();
    static void PlayPattern(HapticKind kind, bool allowFallback = false, bool allowRumble = false);
    static void PlayContinuous(const ContinuousHaptic& haptic);
    static void StopContinuous(bool alsoRumble = true);
    static bool continuousActive();
};

}  // namespace sip
