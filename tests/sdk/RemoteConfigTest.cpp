/*
 * Exercises a local remote-config service: a fetch brings values in, an activation makes them
 * readable, and defaults answer until then. Fetch and activation report through the queue, so
 * their callbacks wait until a test advances the rig's clock. The fetch here takes 0.3 s, set by
 * the rig.
 */
#include <gtest/gtest.h>

#include "sdk/analytics/LocalRemoteConfig.h"

using namespace sdk;
using Values = std::map<std::string, std::string>;

namespace {

struct ConfigRig {
    double now = 0.0;
    bool network = true;
    MainThreadQueue queue;
    LocalRemoteConfig config;
    explicit ConfigRig(std::map<std::string, std::string> service)
        : config(
              queue, [this] { return now; }, [this] { return network; }, std::move(service), 0.3) {}
    void Advance(double s) {
        now += s;
        queue.Deliver(now);
    }
    // Fetch then activate, as the game does; returns whether the fetch succeeded.
    bool FetchAndActivate() {
        bool fetched = false;
        config.FetchAsync(0.0, [&] { fetched = true; });
        // Delivers the answer inside this function, which matters because the callback writes to
        // the local variable fetched.
        Advance(0.3);
        EXPECT_TRUE(fetched);
        // The callback only says that the fetch has ended; the outcome is in the status.
        if (config.lastFetchStatus() != FetchStatus::Success) return false;
        config.ActivateAsync(nullptr);
        Advance(0.0);
        return true;
    }
};

}  // namespace

TEST(LocalRemoteConfig, ValuesReadAsRemoteThenDefaultThenEmpty) {
    ConfigRig rig(Values{{"inter_ad_capping_time", "45"}});
    // The defaults are readable straight after this call, without a delivery. Numbers and booleans
    // come back as text, so 0.5 reads as "0.5".
    rig.config.SetDefaultsAsync(
        {{"inter_ad_capping_time", int64_t{30}}, {"open_ad_on_off", false}, {"ratio", 0.5}}, nullptr);
    EXPECT_EQ(rig.config.GetValueAsString("inter_ad_capping_time"), "30") << "nothing fetched yet";
    EXPECT_EQ(rig.config.GetValueAsString("open_ad_on_off"), "false");
    EXPECT_EQ(rig.config.GetValueAsString("ratio"), "0.5");
    EXPECT_EQ(rig.config.GetValueAsString("unknown"), "");
    ASSERT_TRUE(rig.FetchAndActivate());
    EXPECT_EQ(rig.config.GetValueAsString("inter_ad_capping_time"), "45");
    // The service does not hold this key, so its default survives the activation.
    EXPECT_EQ(rig.config.GetValueAsString("open_ad_on_off"), "false");
}

TEST(LocalRemoteConfig, FetchedValuesWaitForActivation) {
    ConfigRig rig(Values{{"k", "1"}});
    rig.config.FetchAsync(0.0, nullptr);
    EXPECT_EQ(rig.config.lastFetchStatus(), FetchStatus::Pending);
    rig.Advance(0.3);
    EXPECT_EQ(rig.config.lastFetchStatus(), FetchStatus::Success);
    EXPECT_EQ(rig.config.GetValueAsString("k"), "");
    // Stays empty until the callback runs, which tells "not called yet" apart from "called with
    // false".
    std::optional<bool> changed;
    rig.config.ActivateAsync([&](bool c) { changed = c; });
    EXPECT_FALSE(changed) << "continuations never run inside the call";
    rig.Advance(0.0);
    EXPECT_EQ(changed, true);
    EXPECT_EQ(rig.config.GetValueAsString("k"), "1");
    rig.config.ActivateAsync([&](bool c) { changed = c; });
    rig.Advance(0.0);
    EXPECT_EQ(changed, false) << "nothing new to activate";
}

TEST(LocalRemoteConfig, FetchFailsWhileTheNetworkIsOff) {
    struct Case {
        const char* what;
        // The network matters both when the fetch starts and when its answer is due, 0.3 s later;
        // being off at either moment fails it.
        bool atStart, atAnswer;
    };
    for (Case c : {Case{"off at start", false, true}, Case{"lost before the answer", true, false}}) {
        SCOPED_TRACE(c.what);
        ConfigRig rig(Values{{"k", "1"}});
        rig.network = c.atStart;
        rig.config.FetchAsync(0.0, nullptr);
        rig.network = c.atAnswer;
        rig.Advance(0.3);
        EXPECT_EQ(rig.config.lastFetchStatus(), FetchStatus::Failure);
        rig.config.ActivateAsync(nullptr);
        rig.Advance(0.0);
        EXPECT_EQ(rig.config.GetValueAsString("k"), "");
    }
}

TEST(LocalRemoteConfig, CacheExpiryZeroAlwaysAsksTheService) {
    ConfigRig rig(Values{});
    rig.FetchAndActivate();
    rig.FetchAndActivate();
    EXPECT_EQ(rig.config.fetchCount(), 2);
    // The last fetch is far younger than 3600 s, so no new request is counted and the status is
    // Success without waiting the 0.3 s.
    rig.config.FetchAsync(3600.0, nullptr);
    rig.Advance(0.0);
    EXPECT_EQ(rig.config.fetchCount(), 2) << "a recent result is reused";
    EXPECT_EQ(rig.config.lastFetchStatus(), FetchStatus::Success);
}
