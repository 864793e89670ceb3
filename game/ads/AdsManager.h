#pragma once
#include <functional>
#include <string>

#include "game/ads/RevalueInfor.h"
#include "game/core/SceneSingleton.h"

namespace game {

// The orchestrator of the five advertisement formats (banner, MREC, interstitial, rewarded,
// app-open). It keeps the state the formats share and reacts to every notification of the mediation
// SDK: retries with back-off, reloads after a close, restores the time scale, and reports to the
// analytics and attribution services. Talking to the SDK itself is left to the one adapter subclass;
// game code reaches it only as AdsManager::Instance().
class AdsManager : public SceneSingleton<AdsManager> {
  public:
    using Action = std::function<void()>;
    static constexpr double kOneDaySeconds = 24.0 * 60.0 * 60.0;

    // A rewarded request grants the reward at once, without an advertisement.
    bool isTestReward = false;
    // Earlier launches on this device: 0 on the very first one. Read on the first frame.
    int openGameCount = 0;
    int onPauseCount = 0;
    bool aoaShowing = false;
    Action callbackReward;
    std::string placement;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int bannerRetryAttempt = 0;
    int mrecRetryAttempt = 0;
    int aoaRetryAttempt = 0;
    // Real-clock seconds (Time::realtimeSinceStartup) of the last close of an interstitial or
    // rewarded ad, and of the last trip to the background; Init puts both a day back. They start a
    // day back too, so a show asked for before Init is capped as it would be after it.
    double timeCloseIntersAds = -kOneDaySeconds;
    double timeOutGame = -kOneDaySeconds;

    static constexpr const char* kOpenGameCountKey = "OpenGameCount";

    AdsManager();

    int OpenGameCount() const { return openGameCount; }

    // First frame: counts this launch.
    void Start() override;
    // Called by the loading sequence: timestamps, then the adapter starts the SDK. Only the first
    // call of a launch does anything.
    virtual void Init();
    virtual void OnSdkInitializedEvent();
    virtual void InitInterstitialCallback() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(bool ignoreCapping) = 0;
    virtual void InitRewardedCallback() = 0;
    virtual void LoadRewarded() = 0;
    virtual void ShowRewarded(Action callback, const std::string& placement, Action onNoADS) = 0;
    virtual void InitBannerCallback() = 0;
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void InitAOACallback() = 0;
    virtual void LoadAOA() = 0;
    virtual void ShowAOA(Action callback, bool ignoreCapping) = 0;
    virtual void InitMRECCallback() = 0;
    virtual void LoadMREC() = 0;
    virtual void ShowMREC() = 0;
    virtual void HideMREC() = 0;

    void OnRewardedOffer(const std::string& placement);
    bool IsConnectionNetwork() const;

    // Notifications of the mediation SDK, routed here by the adapter.
    void OnInterstitialLoadedEvent();
    void OnInterstitialLoadFailedEvent(int err);
    void OnInterstitialDisplayedEvent();
    void OnInterstitialDisplayFailedEvent(int err);
    void OnInterstitialClickedEvent();
    void OnInterstitialHiddenEvent();
    void OnRewardedLoadedEvent();
    void OnRewardedLoadFailedEvent(int err);
    void OnRewardedDisplayFailedEvent(int err);
    void OnRewardedDisplayedEvent();
    void OnRewardedClickedEvent();
    void OnRewardedHiddenEvent();
    void OnAdReceivedRewardEvent();
    void OnBannerLoadedEvent();
    void OnBannerClickedEvent();
    void OnBannerLoadFailedEvent(int err);
    void OnAOAFailedEvent(int err);
    void OnAOADisplayFailedEvent(int err);
    void OnAOAHiddenEvent();
    void OnAOALoadedEvent();
    void OnAOADisplayEvent();
    void OnAOAClickEvent();
    void OnMRECLoadedEvent();
    void OnMRECClickedEvent();
    void OnMRECLoadFailedEvent(int err);
    void OnAdRevenuePaidEvent(const RevalueInfor& impressionData);

  protected:
    // Init has run in this launch.
    bool initCalled = false;
    bool IsPortrait() const;
    // The clock the capping interval runs on.
    static double Now();
    // Seconds before the next try after a failed load: 2 to the power min(6, k).
    static float RetryDelay(int k);
};

}  // namespace game
