/*
 * Feeds the live interface list and route tables to Network's checks; if the interfaces cannot be
 * listed, the answer is unreachable.
 */
#include <ifaddrs.h>

#include <fstream>
#include <sstream>

#include "engine/platform/Network.h"

namespace sip {
namespace {

std::string ReadFile(const char* path) {
    // A file that cannot be opened yields empty text, and so no routes from that table.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

bool Network::SystemReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    const bool reachable = HasReachableInterface(
        list, RoutedInterfaces(ReadFile("/proc/net/route"), ReadFile("/proc/net/ipv6_route")));
    // The check walks this list, so it is freed only afterwards.
    freeifaddrs(list);
    return reachable;
}

}  // namespace sip
