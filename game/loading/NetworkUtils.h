#pragma once

namespace game {

// Opens the device's network settings. On the desktop that is its settings program for networks,
// when it has one.
class NetworkUtils {
  public:
    static bool CanOpenSettings();
    static void OpenSettings();
};

}  // namespace game
