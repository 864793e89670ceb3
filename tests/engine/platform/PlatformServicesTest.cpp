/*
 * Exercises the platform services that deal with links and connectivity, feeding them made-up
 * input so that the results do not depend on the machine. Links go through a conversion that
 * either yields a web address or refuses, and an opener supplied by the test stands in for the
 * real one. Reachability is checked in two halves: route tables given as text become a set of
 * interface names, and a hand-built interface list is then judged against such a set. An override
 * can replace the computed answer.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Network.h"

using namespace sip;

namespace {

TEST(Application, LinksBecomeWebAddressesOrAreRefused) {
    struct Case {
        const char* url;
        const char* web;
    } cases[] = {
        {"market://details?id=com.example.sipstudio",
         "https://play.google.com/store/apps/details?id=com.example.sipstudio"},
        {"market://details?id=a.b&hl=en", "https://play.google.com/store/apps/details?id=a.b&hl=en"},
        {"https://example.com/privacy", "https://example.com/privacy"},
        {"http://example.com", "http://example.com"},
        {"market://details?id=", ""},
        {"market://search?q=tea", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"-e https://example.com", ""},
        {"https://example.com/a b", ""},
        {"https://example.com/\"x", ""},
        {"https://", ""},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(Application::ToWebUrl(c.url), c.web) << c.url;
}

// The opener receives the converted address, not the market link that was passed in. The refused
// link reaches neither the opener nor the record, so both lists hold one entry and can be compared
// directly.
TEST(Application, OpenHandsCheckedAddressesToTheOpenerAndRecordsThem) {
    Engine engine;  // the opener and the record belong to a run
    std::vector<std::string> opened;
    Application::SetOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    Application::ClearOpenedUrls();
    // Has to exist before the OpenURL calls, since the refusal is reported through the log while
    // the call runs.
    LogCapture logs;
    EXPECT_TRUE(Application::OpenURL("market://details?id=x.y"));
    EXPECT_FALSE(Application::OpenURL("ftp://x"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=x.y"}));
    EXPECT_EQ(Application::openedUrls(), opened);
    EXPECT_TRUE(
        logs.Contains("[warning] OpenURL refused a link that is not a web or store address: ftp://x"));
}

// One entry of an interface list together with the storage for its address. Once Make has run,
// node points into the same object, so a copy would still refer to the original's address.
struct FakeInterface {
    ifaddrs node{};
    sockaddr_in v4{};
    sockaddr_in6 v6{};
};

// A colon in the text selects IPv6, anything else with characters in it IPv4. With no text at all,
// ifa_addr stays null, which is how getifaddrs describes an interface without an address. The name
// is not copied, so it must outlive the entry.
void Make(FakeInterface& f, const char* name, unsigned flags, const char* address) {
    f.node.ifa_name = const_cast<char*>(name);
    f.node.ifa_flags = flags;
    if (std::string(address).find(':') != std::string::npos) {
        f.v6.sin6_family = AF_INET6;
        inet_pton(AF_INET6, address, &f.v6.sin6_addr);
        f.node.ifa_addr = reinterpret_cast<sockaddr*>(&f.v6);
    } else if (*address) {
        f.v4.sin_family = AF_INET;
        inet_pton(AF_INET, address, &f.v4.sin_addr);
        f.node.ifa_addr = reinterpret_cast<sockaddr*>(&f.v4);
    }
}

TEST(Network, ReachableWhenAnInterfaceIsUpWithARealAddressAndARoute) {
    const unsigned up = IFF_UP | IFF_RUNNING;
    const std::set<std::string> eth0{"eth0"};
    struct Case {
        const char* name;
        unsigned flags;
        const char* address;
        std::set<std::string> routed;
        bool reachable;
    } cases[] = {
        {"eth0", up | IFF_LOOPBACK, "127.0.0.1", eth0, false},
        {"eth0", up, "127.0.0.2", eth0, false},
        {"eth0", up, "192.168.1.20", eth0, true},
        {"eth0", up, "192.168.1.20", {}, false},
        {"eth0", up, "192.168.1.20", {"wlan0"}, false},
        {"eth0:1", up, "192.168.1.21", eth0, true},
        {"eth0", IFF_UP, "192.168.1.20", eth0, false},
        {"eth0", up, "", eth0, false},
        {"eth0", up, "fe80::1", eth0, false},
        {"eth0", up, "::1", eth0, false},
        {"eth0", up, "2001:db8::5", eth0, true},
        {"eth0", up, "2001:db8::5", {"lo"}, false},
    };
    for (auto& c : cases) {
        FakeInterface lo, x;
        Make(lo, "lo", up | IFF_LOOPBACK, "127.0.0.1");
        Make(x, c.name, c.flags, c.address);
        // Loopback comes first in the list, so the search has to carry on past an unsuitable entry
        // to find the one under test.
        lo.node.ifa_next = &x.node;
        auto routed = c.routed;
        routed.insert("lo");  // loopback always has routes; they never count
        EXPECT_EQ(Network::HasReachableInterface(&lo.node, routed), c.reachable)
            << c.name << " " << c.address << " flags " << c.flags << " routes " << c.routed.size();
    }
    EXPECT_FALSE(Network::HasReachableInterface(nullptr, eth0));
}

// Flags are hexadecimal and the lowest bit marks a route as up: 0003 and 0001 count, 0002 does
// not. 0201 is up as well but carries the reject bit 0200, so it is dropped. The IPv4 table loses
// its first line as a header whatever it contains, while the IPv6 table has none and is read from
// its first line.
TEST(Network, RoutedInterfacesComeFromUsableRoutesOnly) {
    const std::string v4Header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    // This route and the two below belong to eth0 and have the up bit set, so they must be
    // excluded for what they lead to and not for being down.
    const std::string v6LinkLocal =
        "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n";
    const std::string v6Multicast =
        "ff000000000000000000000000000000 08 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000100 00000002 00000000 00000001     eth0\n";
    const std::string v6OwnAddress =
        "fd000000000000000000000000000002 80 00000000000000000000000000000000 00 "
        "00000000000000000000000000000000 00000000 00000003 00000000 80200001     eth0\n";
    struct Case {
        const char* what;
        std::string v4;
        std::string v6;
        std::set<std::string> routed;
    } cases[] = {
        {"nothing", "", "", {}},
        {"header only", v4Header, "", {}},
        {"default route",
         v4Header + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n",
         "",
         {"eth0"}},
        {"on-link route",
         v4Header + "wlan0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         "",
         {"wlan0"}},
        {"route that is down",
         v4Header + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n",
         "",
         {}},
        {"reject route", v4Header + "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", "", {}},
        {"route with bad flags",
         v4Header + "eth0\t00000000\t010200C0\tzz\t0\t0\t0\t00000000\t0\t0\t0\n",
         "",
         {}},
        {"first line is a header", "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "", {}},
        {"truncated line", v4Header + "eth0\t00000000\n", "", {}},
        {"link-local, multicast and own address only",
         v4Header,
         v6LinkLocal + v6Multicast + v6OwnAddress,
         {}},
        {"ipv6 default route",
         "",
         v6LinkLocal + "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                       "fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth1\n",
         {"eth1"}},
        {"ipv6 prefix route",
         "",
         "fd000000000000000000000000000000 40 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n",
         {"eth0"}},
        {"ipv6 reject route",
         "",
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n",
         {}},
        {"both tables",
         v4Header + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         "20010db8000000000000000000000000 40 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 00000100 00000001 00000000 00000001   wlan0\n",
         {"eth0", "wlan0"}},
    };
    for (auto& c : cases) EXPECT_EQ(Network::RoutedInterfaces(c.v4, c.v6), c.routed) << c.what;
}

// After clearing, only the absence of the override is checked, because nothing here fixes what
// reachability() should then answer.
TEST(Network, OverrideWinsUntilCleared) {
    Engine engine;
    Network::SetOverride(false);
    EXPECT_EQ(Network::reachability(), NetworkReachability::NotReachable);
    Network::SetOverride(true);
    EXPECT_EQ(Network::reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Network::SetOverride(std::nullopt);
    EXPECT_FALSE(Network::override());
}

}  // namespace
