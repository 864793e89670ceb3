#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Signal.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdInfo.h"

namespace sdk {

// The notifications of one advertisement format; each delivers the ad unit identifier first. Not
// every format sends every one (banners and MRECs are never displayed or hidden, only full-screen
// formats; only rewarded ads grant rewards).
struct AdCallbacks {
    sip::Signal<const std::string&, const AdInfo&> onLoaded;
    sip::Signal<const std::string&, const AdError&> onLoadFailed;
    sip::Signal<const std::string&, const AdInfo&> onDisplayed;
    sip::Signal<const std::string&, const AdError&, const AdInfo&> onDisplayFailed;
    sip::Signal<const std::string&, const AdInfo&> onClicked;
    sip::Signal<const std::string&, const AdInfo&> onHidden;
    sip::Signal<const std::string&, const AdInfo&> onRevenuePaid;
    sip::Signal<const std::string&, const AdReward&, const AdInfo&> onReceivedReward;
};

// The advertisement-mediation SDK as the game uses it. Every operation returns at once; every
// notification arrives later on the main thread, from the frame loop.
class MediationSdk {
  public:
    virtual ~MediationSdk() = default;

    // Start-up: subscribe, give the account key, then initialise (no ad unit list is needed).
    virtual sip::Signal<const SdkConfiguration&>& onSdkInitialized() = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual AdCallbacks& callbacks(AdFormat format) = 0;

    // Banner: creating the view starts its load; it stays hidden until shown.
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, sip::Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Medium rectangle: like the banner, with an explicit load for reloading.
    virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void LoadMRec(const std::string& adUnitId) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;

    // Full-screen formats: a shown ad is used up and must be loaded again.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId) = 0;
};

}  // namespace sdk
