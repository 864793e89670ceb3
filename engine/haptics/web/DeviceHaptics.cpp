/*
 * Supplies the browser's vibration as the haptics device, owned by the caller.
 */
#include "engine/haptics/DeviceHaptics.h"

#include "engine/haptics/web/PageVibration.h"

namespace sip {

std::unique_ptr<HapticsDevice> MakeDeviceHaptics() {
    return std::make_unique<PageVibration>();
}

}  // namespace sip
