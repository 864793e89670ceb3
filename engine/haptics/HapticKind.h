#pragma once

namespace sip {

// The patterns a phone's haptics engine plays.
enum class HapticKind {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

const char* HapticKindName(HapticKind kind);

}  // namespace sip
