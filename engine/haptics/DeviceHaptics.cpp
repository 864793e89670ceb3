/*
 * Supplies controller rumble as the haptics device, owned by the caller.
 */
#include "engine/haptics/DeviceHaptics.h"

#include "engine/haptics/ControllerHaptics.h"

namespace sip {

std::unique_ptr<HapticsDevice> MakeDeviceHaptics() {
    return std::make_unique<ControllerHaptics>();
}

}  // namespace sip
