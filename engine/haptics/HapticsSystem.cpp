/*
 * Links the engine's callbacks and game code's static calls to one haptics device. Time, pause and
 * quit pass through the system, while the Haptics calls look it up again each time and so follow
 * whichever engine is current.
 */
#include "engine/haptics/HapticsSystem.h"

#include "engine/core/Engine.h"

namespace sip {

// Takes ownership. The device must not be null, as the methods below use it unchecked.
HapticsSystem::HapticsSystem(std::unique_ptr<HapticsDevice> device) : device_(std::move(device)) {}

HapticsSystem* HapticsSystem::Current() {
    // The result has to be tested by callers: it is null when no engine is current.
    Engine* e = Engine::Current();
    return e ? e->GetSystem<HapticsSystem>() : nullptr;
}

void HapticsSystem::Update() {
    device_->Update(Engine::Get().clock().Now());
}

void HapticsSystem::OnPause(bool paused) {
    device_->SetPaused(paused);
}

void HapticsSystem::OnQuit() {
    // True silences a controller's motors as well, which could otherwise rumble on after the last
    // frame.
    if (device_->continuousActive()) device_->StopContinuous(true);
}

bool Haptics::IsSupported() {
    HapticsSystem* s = HapticsSystem::Current();
    return s && s->device().IsSupported();
}
void Haptics::PlayPattern(HapticKind kind, bool allowFallback, bool allowRumble) {
    if (HapticsSystem* s = HapticsSystem::Current())
        s->device().PlayPattern(kind, allowFallback, allowRumble);
}
void Haptics::PlayContinuous(const ContinuousHaptic& haptic) {
    if (HapticsSystem* s = HapticsSystem::Current()) s->device().PlayContinuous(haptic);
}
void Haptics::StopContinuous(bool alsoRumble) {
    if (HapticsSystem* s = HapticsSystem::Current()) s->device().StopContinuous(alsoRumble);
}
bool Haptics::continuousActive() {
    HapticsSystem* s = HapticsSystem::Current();
    return s && s->device().continuousActive();
}

}  // namespace sip
