#include <emscripten/emscripten.h>

#include "engine/platform/Network.h"

namespace sip {

// The browser's own answer (navigator.onLine): whether the device has a network, not whether a
// server answers, as on the phone.
bool Network::SystemReachable() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

}  // namespace sip
