#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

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

TEST(Application, OpenHandsCheckedAddressesToTheOpenerAndRecordsThem) {
    Engine engine;  // the opener and the record belong to a run
    std::vector<std::string> opened;
    Application::SetOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    Application::ClearOpenedUrls();
    LogCapture logs;
    EXPECT_TRUE(Application::OpenURL("market://details?id=x.y"));
    EXPECT_FALSE(Application::OpenURL("ftp://x"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=x.y"}));
    EXPECT_EQ(Application::openedUrls(), opened);
    EXPECT_TRUE(
        logs.Contains("[warning] OpenURL refused a link that is not a web or store address: ftp://x"));
}

struct FakeInterface {
    ifaddrs node{};
    sockaddr_in v4{};
    sockaddr_in6 v6{};
};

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

TEST(Network, ReachableWhenAnInterfaceIsUpWithARealAddress) {
    const unsigned up = IFF_UP | IFF_RUNNING;
    struct Case {
        unsigned flags;
        const char* address;
        bool reachable;
    } cases[] = {
        {up | IFF_LOOPBACK, "127.0.0.1", false},
        {up, "127.0.0.2", false},
        {up, "192.168.1.20", true},
        {IFF_UP, "192.168.1.20", false},
        {up, "", false},
        {up, "fe80::1", false},
        {up, "::1", false},
        {up, "2001:db8::5", true},
    };
    for (auto& c : cases) {
        FakeInterface lo, x;
        Make(lo, "lo", up | IFF_LOOPBACK, "127.0.0.1");
        Make(x, "eth0", c.flags, c.address);
        lo.node.ifa_next = &x.node;
        EXPECT_EQ(Network::HasReachableInterface(&lo.node), c.reachable) << c.address << " flags " << c.flags;
    }
    EXPECT_FALSE(Network::HasReachableInterface(nullptr));
}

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
