/*
 * Counts requests and works out from start time and duration whether a continuous vibration would
 * still be running.
 */
#include "engine/haptics/RecordingHaptics.h"

#include "engine/core/Engine.h"

namespace sip {

double RecordingHaptics::Now() const {
    Engine* e = Engine::Current();
    return e ? e->clock().Now() : now_;
}

void RecordingHaptics::PlayPattern(HapticKind kind, bool, bool) {
    ++impacts_;
    ++byKind_[kind];
}

void RecordingHaptics::PlayContinuous(const ContinuousHaptic& haptic) {
    ++continuousStarts_;
    running_ = true;
    endsAt_ = Now() + haptic.duration;
    last_ = haptic;
}

// Counted even when nothing is running.
void RecordingHaptics::StopContinuous(bool) {
    ++stops_;
    running_ = false;
}

bool RecordingHaptics::continuousActive() const {
    // running_ stays true after the duration is over, so the time decides: started at 2 for 1.5 s,
    // it is active until 3.5.
    return running_ && Now() < endsAt_;
}

int RecordingHaptics::impacts(HapticKind kind) const {
    auto it = byKind_.find(kind);
    return it == byKind_.end() ? 0 : it->second;
}

}  // namespace sip
