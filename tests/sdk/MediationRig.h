/*
 * Connects a LocalMediation to a clock, a network flag and a queue that a test controls, and turns
 * its callbacks into short strings. The constructor attaches the listeners, initialises the SDK
 * and delivers that result. From then on a test calls mediation, moves time with Advance and
 * collects the strings with Take.
 */
#pragma once
#include <string>
#include <vector>

#include "sdk/ads/LocalMediation.h"
#include "sdk/core/MainThreadQueue.h"

// A mediation stand-in on a hand-driven clock, with every notification written down as text
// ("interstitial loaded", "rewarded reward", "banner load failed 204", ...).
struct MediationRig {
    double now = 0.0;
    // Read through a lambda whenever mediation asks, so a test can switch it in the middle of a
    // load.
    bool network = true;
    // Declared before mediation, whose constructor receives it; members are built in declaration
    // order.
    sdk::MainThreadQueue queue;
    sdk::LocalMediation mediation;
    std::vector<std::string> heard;

    static sdk::LocalMediation::Options DefaultOptions() {
        sdk::LocalMediation::Options o;
        o.initLatency = 0.1;
        o.loadLatency = 0.5;
        o.rewardedSeconds = 5.0;
        return o;
    }

    explicit MediationRig(sdk::LocalMediation::Options options = DefaultOptions(),
                          std::string key = std::string(86, 'k'))
        : mediation(
              queue, [this] { return now; }, [this] { return network; }, options) {
        // Listeners go in before InitializeSdk so that its notification is not missed. They hold
        // this, so the rig must stay at one address.
        for (sdk::AdFormat f : sdk::kAllAdFormats) Listen(f);
        mediation.onSdkInitialized().AddListener([this](const sdk::SdkConfiguration& c) {
            heard.push_back(c.isSuccessfullyInitialized ? "initialised" : "initialised without key");
        });
        mediation.SetSdkKey(key);
        mediation.InitializeSdk();
        // Delivers the initialisation result, so a new rig starts with one string in heard and its
        // clock at initLatency.
        Advance(options.initLatency);
    }

    void Advance(double seconds) {
        now += seconds;
        // A single pass: work posted by a callback during it waits for the next Advance, even one
        // of zero seconds.
        queue.Deliver(now);
    }
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

  private:
    void Listen(sdk::AdFormat f) {
        // Captured by value below, because the listeners outlive this call.
        std::string name = sdk::AdFormatName(f);
        auto& cb = mediation.callbacks(f);
        cb.onLoaded.AddListener(
            [this, name](const std::string&, const sdk::AdInfo&) { heard.push_back(name + " loaded"); });
        cb.onLoadFailed.AddListener([this, name](const std::string&, const sdk::AdError& e) {
            heard.push_back(name + " load failed " + std::to_string(e.code));
        });
        cb.onDisplayed.AddListener(
            [this, name](const std::string&, const sdk::AdInfo&) { heard.push_back(name + " displayed"); });
        cb.onDisplayFailed.AddListener(
            [this, name](const std::string&, const sdk::AdError& e, const sdk::AdInfo&) {
                heard.push_back(name + " display failed " + std::to_string(e.code));
            });
        cb.onClicked.AddListener(
            [this, name](const std::string&, const sdk::AdInfo&) { heard.push_back(name + " clicked"); });
        cb.onHidden.AddListener(
            [this, name](const std::string&, const sdk::AdInfo&) { heard.push_back(name + " hidden"); });
        cb.onRevenuePaid.AddListener([this, name](const std::string&, const sdk::AdInfo& ad) {
            heard.push_back(name + " paid " + ad.adUnitIdentifier);
        });
        cb.onReceivedReward.AddListener(
            [this, name](const std::string&, const sdk::AdReward&, const sdk::AdInfo&) {
                heard.push_back(name + " reward");
            });
    }
};
