/*
 * Gives mediation networks their report names; a value outside the enum reads as "Custom".
 */
#include "sdk/attribution/AttributionSdk.h"

namespace sdk {

const char* MediationNetworkName(MediationNetwork network) {
    switch (network) {
        case MediationNetwork::ApplovinMax:
            return "ApplovinMax";
        case MediationNetwork::Custom:
            return "Custom";
    }
    return "Custom";
}

}  // namespace sdk
