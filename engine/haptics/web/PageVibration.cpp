#include "engine/haptics/web/PageVibration.h"

#include <emscripten/emscripten.h>

#include <vector>

namespace sip {
namespace {

// Milliseconds on, off, on, ...: a phone's light tick to a heavy knock, and the notifications as
// a few knocks.
std::vector<int> Pattern(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return {8};
        case HapticKind::LightImpact:
            return {12};
        case HapticKind::MediumImpact:
            return {20};
        case HapticKind::HeavyImpact:
            return {35};
        case HapticKind::RigidImpact:
            return {15};
        case HapticKind::SoftImpact:
            return {25};
        case HapticKind::Success:
            return {15, 60, 25};
        case HapticKind::Warning:
            return {25, 80, 25};
        case HapticKind::Failure:
            return {35, 60, 35, 60, 35};
    }
    return {20};
}

void Vibrate(const std::vector<int>& pattern) {
    EM_ASM(
        {
            if (typeof navigator.vibrate !== 'function') return;
            var pattern = [];
            for (var i = 0; i < $1; ++i) pattern.push(HEAP32[($0 >> 2) + i]);
            // A page the player has not touched yet may not vibrate; the browser says so in the
            // console, once.
            navigator.vibrate(pattern.length == 1 ? pattern[0] : pattern);
        },
        pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace

bool PageVibration::IsSupported() const {
    return EM_ASM_INT({ return typeof navigator.vibrate === 'function' ? 1 : 0; }) != 0;
}

void PageVibration::PlayPattern(HapticKind kind, bool, bool) {
    Vibrate(Pattern(kind));
}

void PageVibration::PlayContinuous(const ContinuousHaptic& haptic) {
    Vibrate(Pattern(haptic.fallback));
}

void PageVibration::StopContinuous(bool) {
    Vibrate({0});
}

}  // namespace sip
