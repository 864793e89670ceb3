#pragma once
#include <string>

#include "game/ads/AdsManager.h"
#include "sdk/core/ServiceSettings.h"

namespace sdk {
class MediationSdk;
}

namespace game {

// The adapter between the orchestrator and the mediation SDK: starts the SDK, wires every
// notification to its handler, creates the banner and MREC views, and decides when an
// interstitial (capping interval), a rewarded ad (readiness) or an app-open ad (launches and
// pauses) is shown, reporting each show decision to the attribution service.
class MAX_Manager : public AdsManager {
    SIP_COMPONENT(MAX_Manager)
  public:
    // Settings: the mediation account key and the five ad unit identifiers. Never logged.
    std::string maxSdkKey;
    std::string bannerID;
    std::string interID;
    std::string rewardedID;
    std::string aoaID;
    std::string mrecID;

    // Takes the key and identifiers from the service settings.
    void ApplySettings(const sdk::ServiceSettings::Ads& ads);

    void Init() override;
    void InitInterstitialCallback() override;
    void LoadInterstitial() override;
    void ShowInterstitial(bool ignoreCapping) override;
    void InitRewardedCallback() override;
    void LoadRewarded() override;
    void ShowRewarded(Action callback, const std::string& placement, Action onNoADS) override;
    void InitBannerCallback() override;
    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void InitAOACallback() override;
    void LoadAOA() override;
    void ShowAOA(Action callback, bool ignoreCapping) override;
    void InitMRECCallback() override;
    void LoadMREC() override;
    void ShowMREC() override;
    void HideMREC() override;

    // Going to the background counts a pause; coming back offers an app-open ad.
    void OnApplicationPause(bool paused) override;

  private:
    void CreateMREC();
    static sdk::MediationSdk* Sdk();
};

}  // namespace game
