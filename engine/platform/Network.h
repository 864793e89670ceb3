#pragma once
#include <optional>

struct ifaddrs;

namespace sip {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Whether the device reports a reachable network. On desktop: some interface that is up and running
// holds an address other than loopback (reachability, not a working internet connection). Scripts
// and headless runs override the answer so that runs do not depend on the machine.
class Network {
  public:
    static NetworkReachability reachability();
    static bool IsReachable() { return reachability() != NetworkReachability::NotReachable; }

    // nullopt: ask the operating system again.
    static void SetOverride(std::optional<bool> reachable);
    static std::optional<bool> override();

    // The answer for a list of interfaces as getifaddrs gives them.
    static bool HasReachableInterface(const ifaddrs* list);
};

}  // namespace sip
