/*
 * Maps a haptic kind to a constant string spelled like its enumerator.
 */
#include "engine/haptics/HapticKind.h"

namespace sip {

const char* HapticKindName(HapticKind kind) {
    // There is no default case, so a compiler that checks enum switches can report a kind added
    // without a name.
    switch (kind) {
        case HapticKind::Selection:
            return "Selection";
        case HapticKind::Success:
            return "Success";
        case HapticKind::Warning:
            return "Warning";
        case HapticKind::Failure:
            return "Failure";
        case HapticKind::LightImpact:
            return "LightImpact";
        case HapticKind::MediumImpact:
            return "MediumImpact";
        case HapticKind::HeavyImpact:
            return "HeavyImpact";
        case HapticKind::RigidImpact:
            return "RigidImpact";
        case HapticKind::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Selection";
}

}  // namespace sip
