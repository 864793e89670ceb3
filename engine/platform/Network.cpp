/*
 * Answers whether a network is reachable, from the override if one is set and from SystemReachable
 * otherwise. RoutedInterfaces reduces the kernel's two route tables to a set of device names, and
 * HasReachableInterface then looks for a live interface with a usable address in that set. Both
 * work on their arguments alone, so they can be run on prepared text and lists.
 */
#include "engine/platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <sstream>
#include <vector>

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
    // getifaddrs gives a null address for an interface that has none.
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

// Route flags as the kernel prints them in hex.
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;
constexpr unsigned long kRouteLocal = 0x80000000;  // the interface's own address, not a way out

std::vector<std::string> Fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string f; in >> f;) fields.push_back(f);
    return fields;
}

std::optional<unsigned long> Hex(const std::string& text) {
    // Eight digits at most keep the value within 32 bits, so stoul cannot throw out of range; the
    // digit test also rules out signs and a "0x" prefix.
    if (text.empty() || text.size() > 8 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return std::nullopt;
    return std::stoul(text, nullptr, 16);
}

bool IsUsableRoute(std::optional<unsigned long> flags) {
    // Flags 0003 pass, 0201 fail as a reject route and 80000001 fail as a local one. Unreadable
    // flags count as unusable.
    return flags && (*flags & kRouteUp) && !(*flags & (kRouteReject | kRouteLocal));
}

// "eth0:1" is an address label on eth0; routes name the device.
std::string DeviceName(const char* name) {
    std::string device = name ? name : "";
    // Without a colon, find returns npos and substr keeps the whole name.
    return device.substr(0, device.find(':'));
}

}  // namespace

std::set<std::string> Network::RoutedInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes) {
    std::set<std::string> routed;
    std::istringstream v4{std::string(ipv4Routes)};
    std::string line;
    // Iface Destination Gateway Flags ..., after one header line.
    for (bool header = true; std::getline(v4, line); header = false) {
        auto f = Fields(line);
        // continue still runs the loop's header = false, so just the first line is skipped as the
        // header.
        if (header || f.size() < 4) continue;
        if (IsUsableRoute(Hex(f[3]))) routed.insert(f[0]);
    }
    // Destination PrefixLength Source SourceLength NextHop Metric RefCount Use Flags Device.
    std::istringstream v6{std::string(ipv6Routes)};
    while (std::getline(v6, line)) {
        auto f = Fields(line);
        if (f.size() < 10 || f[0].size() != 32) continue;
        // Link-local and multicast routes exist on every interface that is merely up.
        const auto top = Hex(f[0].substr(0, 3));
        // Three hex digits are the top 12 bits. The mask 0xffc covers fe80::/10, so "feb" also
        // becomes 0xfe8; "ff0" to "fff" are multicast.
        if (!top || (*top & 0xffc) == 0xfe8 || (*top & 0xff0) == 0xff0) continue;
        if (IsUsableRoute(Hex(f[8]))) routed.insert(f[9]);
    }
    return routed;
}

bool Network::HasReachableInterface(const ifaddrs* list, const std::set<std::string>& routed) {
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        // An interface is listed once per address, so an entry that fails does not end the search.
        if (IsUsableAddress(i->ifa_addr) && routed.count(DeviceName(i->ifa_name))) return true;
    }
    return false;
}

NetworkReachability Network::reachability() {
    bool reachable;
    // This tests whether an override is present, not its value, so an override of false also wins
    // over the system.
    if (Override()) {
        reachable = *Override();
    } else {
        reachable = SystemReachable();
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
