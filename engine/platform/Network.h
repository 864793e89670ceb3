#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct ifaddrs;

namespace sip {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Whether the device reports a reachable network. On desktop: some interface other than loopback is
// up and running, holds a real address and has a route through it (reachability, not a working
// internet connection); in the browser: the browser's online state. Scripts
// and headless runs override the answer so that runs do not depend on the machine.
class Network {
  public:
    static NetworkReachability reachability();
    static bool IsReachable() { return reachability() != NetworkReachability::NotReachable; }

    // nullopt: ask the operating system again.
    static void SetOverride(std::optional<bool> reachable);
    static std::optional<bool> override();

    // The answer for a list of interfaces as getifaddrs gives them, given the interfaces that carry
    // a route.
    static bool HasReachableInterface(const ifaddrs* list, const std::set<std::string>& routed);

    // The interfaces that carry a usable route, from the text of /proc/net/route and
    // /proc/net/ipv6_route.
    static std::set<std::string> RoutedInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes);

  private:
    // What the system says when nothing overrides it: the interfaces and routes on the desktop, the
    // browser's online state in the browser build.
    static bool SystemReachable();
};

}  // namespace sip
