#pragma once
#include <memory>

#include "engine/haptics/HapticsDevice.h"

namespace sip {

// The haptics of the device the game runs on: a game controller's rumble on the desktop, the
// page's vibration in the browser.
std::unique_ptr<HapticsDevice> MakeDeviceHaptics();

}  // namespace sip
