/*
 * Forwards both calls to the engine's system settings and keeps no state of its own.
 */
#include "game/loading/NetworkUtils.h"

#include "engine/platform/SystemSettings.h"

namespace game {

bool NetworkUtils::CanOpenSettings() {
    return sip::SystemSettings::CanOpenNetworkSettings();
}

void NetworkUtils::OpenSettings() {
    sip::SystemSettings::OpenNetworkSettings();
}

}  // namespace game
