#pragma once

namespace game {

// The bridge to the device's own code; the desktop needs nothing from it.
class MyNativeBindings {};

}  // namespace game
