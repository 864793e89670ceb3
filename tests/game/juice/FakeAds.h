#pragma once
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"

namespace juicetest {

// An advertisement orchestrator that shows nothing: it counts interstitial requests and keeps each
// rewarded request's callback until the test grants the reward.
class FakeAds : public game::AdsManager {
    SIP_COMPONENT(FakeAds)
  public:
    int interstitials = 0;
    std::vector<Action> rewards;

    // Grants the oldest pending reward; false when none is pending.
    bool Reward() {
        if (rewards.empty()) return false;
        Action a = std::move(rewards.front());
        rewards.erase(rewards.begin());
        if (a) a();
        return true;
    }

    void ShowInterstitial(bool) override { ++interstitials; }
    void ShowRewarded(Action callback, const std::string&, Action) override {
        rewards.push_back(std::move(callback));
    }
    void InitInterstitialCallback() override {}
    void LoadInterstitial() override {}
    void InitRewardedCallback() override {}
    void LoadRewarded() override {}
    void InitBannerCallback() override {}
    void LoadBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void InitAOACallback() override {}
    void LoadAOA() override {}
    void ShowAOA(Action, bool) override {}
    void InitMRECCallback() override {}
    void LoadMREC() override {}
    void ShowMREC() override {}
    void HideMREC() override {}
};

}  // namespace juicetest
