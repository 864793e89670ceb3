/*
 * Keeps counters and the last continuous request for reading back later. The play and stop calls
 * write them and nothing resets them, so totals cover the object's whole life. The support switch
 * changes only the answer of IsSupported(); requests are recorded either way.
 */
#pragma once
#include <map>
#include <optional>

#include "engine/haptics/HapticsDevice.h"

namespace sip {

// Headless haptics: nothing vibrates, everything asked is recorded for tests and the state dump.
// Time is the engine's real time.
class RecordingHaptics final : public HapticsDevice {
  public:
    bool IsSupported() const override { return supported_; }
    void SetSupported(bool supported) { supported_ = supported; }

    void PlayPattern(HapticKind kind, bool allowFallback, bool allowRumble) override;
    void PlayContinuous(const ContinuousHaptic& haptic) override;
    void StopContinuous(bool alsoRumble) override;
    bool continuousActive() const override;
    void Update(double now) override { now_ = now; }

    int impacts() const { return impacts_; }
    int impacts(HapticKind kind) const;
    const std::map<HapticKind, int>& impactsByKind() const { return byKind_; }
    int continuousStarts() const { return continuousStarts_; }
    int stops() const { return stops_; }
    // Empty until the first PlayContinuous(), and kept after a stop.
    std::optional<ContinuousHaptic> lastContinuous() const { return last_; }

  private:
    double Now() const;

    bool supported_ = true;
    int impacts_ = 0;
    // Holds only kinds that were played; the counts add up to impacts_.
    std::map<HapticKind, int> byKind_;
    int continuousStarts_ = 0;
    int stops_ = 0;
    bool running_ = false;
    double endsAt_ = 0.0;
    // The time from the last Update(), used when no engine is current.
    double now_ = 0.0;
    std::optional<ContinuousHaptic> last_;
};

}  // namespace sip
