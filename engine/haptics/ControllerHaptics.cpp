/*
 * Turns haptic requests into timed rumble calls on the first controller able to rumble, looked up
 * again for each call. A pattern is one short rumble that is sent and forgotten. A continuous
 * vibration is kept as state, and Update() has to be called regularly to renew it in overlapping
 * slices and to end it.
 */
#include "engine/haptics/ControllerHaptics.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/platform/GameControllers.h"

namespace sip {
namespace {

// SDL keeps one rumble request for about a minute at most; renew well before.
constexpr double kRenewSeconds = 10.0;

struct PatternRumble {
    float low, high, seconds;
};

PatternRumble RumbleFor(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return {0.0f, 0.3f, 0.02f};
        case HapticKind::Success:
            return {0.3f, 0.6f, 0.12f};
        case HapticKind::Warning:
            return {0.5f, 0.5f, 0.15f};
        case HapticKind::Failure:
            return {0.7f, 0.4f, 0.2f};
        case HapticKind::LightImpact:
            return {0.2f, 0.2f, 0.04f};
        case HapticKind::MediumImpact:
            return {0.45f, 0.45f, 0.06f};
        case HapticKind::HeavyImpact:
            return {0.8f, 0.6f, 0.08f};
        case HapticKind::RigidImpact:
            return {0.3f, 0.9f, 0.04f};
        case HapticKind::SoftImpact:
            return {0.35f, 0.1f, 0.08f};
    }
    return {0.3f, 0.3f, 0.05f};
}

Uint16 Strength(float v) {
    // Clamped before the cast, because converting a float outside the integer's range is
    // undefined. 0.5 gives 32767.
    return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f);
}

}  // namespace

bool ControllerHaptics::IsSupported() const {
    return GameControllers::Get().FirstWithRumble() != nullptr;
}

void ControllerHaptics::Rumble(float low, float high, double seconds) {
    SDL_GameController* c = GameControllers::Get().FirstWithRumble();
    if (!c) return;
    // The cap is 15 s, above the 11 s that Update() asks for at most; a negative length becomes 0.
    auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0, kRenewSeconds + 5.0) * 1000.0);
    SDL_GameControllerRumble(c, Strength(low), Strength(high), ms);
}

void ControllerHaptics::PlayPattern(HapticKind kind, bool, bool allowRumble) {
    // A controller has no pattern player: rumbling is all it can do.
    if (!allowRumble) return;
    PatternRumble r = RumbleFor(kind);
    Rumble(r.low, r.high, r.seconds);
}

void ControllerHaptics::PlayContinuous(const ContinuousHaptic& haptic) {
    current_ = haptic;
    running_ = true;
    endsAt_ = now_ + haptic.duration;
    // Without permission to rumble, the run still counts as active until endsAt_, but Update()
    // leaves the motors alone.
    rumbling_ = haptic.allowRumble;
    // Due at once, so the call below starts the motors now; a renewal time left from an earlier
    // run could delay them.
    renewAt_ = now_;
    Update(now_);
}

void ControllerHaptics::StopContinuous(bool alsoRumble) {
    running_ = false;
    // Zero strength silences a slice that may have seconds left. Without alsoRumble that slice
    // runs out by itself and is not renewed.
    if (alsoRumble && rumbling_) Rumble(0.0f, 0.0f, 0.0);
    rumbling_ = false;
}

void ControllerHaptics::SetPaused(bool paused) {
    paused_ = paused;
    if (paused && rumbling_) Rumble(0.0f, 0.0f, 0.0);
    // Makes a renewal due on the first Update() after the pause; otherwise the silenced motors
    // could rest for up to 10 s more. endsAt_ stays, so the pause uses up duration.
    renewAt_ = now_;
}

void ControllerHaptics::Update(double now) {
    now_ = now;
    if (!running_ || !rumbling_ || paused_) return;
    if (now_ >= endsAt_) {
        running_ = false;
        rumbling_ = false;
        return;
    }
    if (now_ < renewAt_) return;
    // A 25 s run started at 0 asks for 11 s at 0, 11 s at 10 and 5 s at 20. The extra second
    // bridges a late frame.
    double left = endsAt_ - now_;
    // Low motor carries the strength, high motor the sharpness.
    Rumble(current_.intensity, current_.intensity * current_.sharpness, std::min(left, kRenewSeconds + 1.0));
    renewAt_ = now_ + kRenewSeconds;
}

}  // namespace sip
