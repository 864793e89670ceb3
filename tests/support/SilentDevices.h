#pragma once
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/harness/HeadlessHarness.h"

namespace sip::test {

// Silent audio and recording haptics on a harness's engine, as headless runs have them. Returns the
// recorder, owned by the engine.
inline RecordingHaptics* AddSilentDevices(HeadlessHarness& h) {
    h.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Silent);
    auto device = std::make_unique<RecordingHaptics>();
    RecordingHaptics* recorder = device.get();
    h.engine().AddSystem<HapticsSystem>(std::move(device));
    return recorder;
}

}  // namespace sip::test
