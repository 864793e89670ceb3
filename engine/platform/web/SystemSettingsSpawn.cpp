#include "engine/platform/SystemSettings.h"

namespace sip {

// A page cannot start the device's programs.
bool SystemSettings::Spawn(const std::vector<std::string>&) {
    return false;
}

}  // namespace sip
