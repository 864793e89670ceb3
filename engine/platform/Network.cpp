#include "engine/platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "engine/core/PerRun.h"

namespace sip {
namespace {

struct NetworkState {
    std::optional<bool> override;
};

const std::optional<bool>& Override() {
    return PerRunOrDefaults<NetworkState>().override;
}

bool IsUsableAddress(const sockaddr* addr) {
    if (!addr) return false;
    if (addr->sa_family == AF_INET) {
        auto* in = reinterpret_cast<const sockaddr_in*>(addr);
        uint32_t host = ntohl(in->sin_addr.s_addr);
        return (host >> 24) != 127 && host != 0;
    }
    if (addr->sa_family == AF_INET6) {
        auto* in6 = reinterpret_cast<const sockaddr_in6*>(addr);
        // Loopback and link-local addresses exist without any network attached.
        return !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) && !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr) &&
               !IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr);
    }
    return false;
}

}  // namespace

bool Network::HasReachableInterface(const ifaddrs* list) {
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (IsUsableAddress(i->ifa_addr)) return true;
    }
    return false;
}

NetworkReachability Network::reachability() {
    bool reachable;
    if (Override()) {
        reachable = *Override();
    } else {
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
        reachable = HasReachableInterface(list);
        freeifaddrs(list);
    }
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Network::SetOverride(std::optional<bool> reachable) {
    PerRun<NetworkState>().override = reachable;
}
std::optional<bool> Network::override() {
    return Override();
}

}  // namespace sip
