#include "game/ads/MAX_Manager.h"

#include "engine/core/Color.h"
#include "game/ads/FirebaseRemoteData.h"
#include "game/analytics/HandleAppsflyer.h"
#include "game/data/DataManager.h"
#include "sdk/core/Services.h"

namespace game {
namespace {

constexpr const char* kMediationPlatform = "AppLovin";
constexpr const char* kCurrency = "USD";

void Attribution(const char* name) {
    if (HandleAppsflyer* a = HandleAppsflyer::Instance()) a->LogEventWithName(name);
}

RevalueInfor Impression(const sdk::AdInfo& ad) {
    return RevalueInfor(kMediationPlatform, ad.networkName, ad.adUnitIdentifier, ad.placement, ad.revenue,
                        kCurrency);
}

}  // namespace

sdk::MediationSdk* MAX_Manager::Sdk() {
    sdk::Services* services = sdk::Services::Find();
    return services ? &services->mediation() : nullptr;
}

void MAX_Manager::ApplySettings(const sdk::ServiceSettings::Ads& ads) {
    maxSdkKey = ads.maxSdkKey;
    bannerID = ads.bannerID;
    interID = ads.interID;
    rewardedID = ads.rewardedID;
    aoaID = ads.aoaID;
    mrecID = ads.mrecID;
}

void MAX_Manager::Init() {
    AdsManager::Init();
    DataManager* data = DataManager::Instance();
    if (data && data->cheat) return;
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sip::Handle<MAX_Manager> self(this);
    sdk->onSdkInitialized() += [self](const sdk::SdkConfiguration&) {
        if (MAX_Manager* me = self.get()) me->OnSdkInitializedEvent();
    };
    sdk->SetSdkKey(maxSdkKey);
    sdk->InitializeSdk();
}

// Every notification reaches this component through a handle: the SDK outlives scenes.
#define SIP_ROUTE(body)                             \
    [self](auto&&...) {                             \
        if (MAX_Manager* me = self.get()) me->body; \
    }

void MAX_Manager::InitInterstitialCallback() {
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sip::Handle<MAX_Manager> self(this);
    sdk::AdCallbacks& cb = sdk->callbacks(sdk::AdFormat::Interstitial);
    cb.onLoaded += SIP_ROUTE(OnInterstitialLoadedEvent());
    cb.onLoadFailed += [self](const std::string&, const sdk::AdError& e) {
        if (MAX_Manager* me = self.get()) me->OnInterstitialLoadFailedEvent(e.code);
    };
    cb.onDisplayed += SIP_ROUTE(OnInterstitialDisplayedEvent());
    cb.onDisplayFailed += [self](const std::string&, const sdk::AdError& e, const sdk::AdInfo&) {
        if (MAX_Manager* me = self.get()) me->OnInterstitialDisplayFailedEvent(e.code);
    };
    cb.onClicked += SIP_ROUTE(OnInterstitialClickedEvent());
    cb.onHidden += SIP_ROUTE(OnInterstitialHiddenEvent());
    cb.onRevenuePaid += [self](const std::string&, const sdk::AdInfo& ad) {
        if (MAX_Manager* me = self.get()) me->OnAdRevenuePaidEvent(Impression(ad));
    };
    Invoke("LoadInterstitial", 0.5f);
}

void MAX_Manager::InitRewardedCallback() {
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sip::Handle<MAX_Manager> self(this);
    sdk::AdCallbacks& cb = sdk->callbacks(sdk::AdFormat::Rewarded);
    cb.onLoaded += SIP_ROUTE(OnRewardedLoadedEvent());
    cb.onLoadFailed += [self](const std::string&, const sdk::AdError& e) {
        if (MAX_Manager* me = self.get()) me->OnRewardedLoadFailedEvent(e.code);
    };
    cb.onDisplayFailed += [self](const std::string&, const sdk::AdError& e, const sdk::AdInfo&) {
        if (MAX_Manager* me = self.get()) me->OnRewardedDisplayFailedEvent(e.code);
    };
    cb.onDisplayed += SIP_ROUTE(OnRewardedDisplayedEvent());
    cb.onClicked += SIP_ROUTE(OnRewardedClickedEvent());
    cb.onHidden += SIP_ROUTE(OnRewardedHiddenEvent());
    cb.onReceivedReward += SIP_ROUTE(OnAdReceivedRewardEvent());
    cb.onRevenuePaid += [self](const std::string&, const sdk::AdInfo& ad) {
        if (MAX_Manager* me = self.get()) me->OnAdRevenuePaidEvent(Impression(ad));
    };
    Invoke("LoadRewarded", 1.5f);
}

void MAX_Manager::InitAOACallback() {
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sip::Handle<MAX_Manager> self(this);
    sdk::AdCallbacks& cb = sdk->callbacks(sdk::AdFormat::AppOpen);
    cb.onLoadFailed += [self](const std::string&, const sdk::AdError& e) {
        if (MAX_Manager* me = self.get()) me->OnAOAFailedEvent(e.code);
    };
    cb.onDisplayFailed += [self](const std::string&, const sdk::AdError& e, const sdk::AdInfo&) {
        if (MAX_Manager* me = self.get()) me->OnAOADisplayFailedEvent(e.code);
    };
    cb.onLoaded += SIP_ROUTE(OnAOALoadedEvent());
    cb.onDisplayed += SIP_ROUTE(OnAOADisplayEvent());
    cb.onClicked += SIP_ROUTE(OnAOAClickEvent());
    cb.onHidden += SIP_ROUTE(OnAOAHiddenEvent());
    LoadAOA();
}

void MAX_Manager::InitBannerCallback() {
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sip::Handle<MAX_Manager> self(this);
    sdk::AdCallbacks& cb = sdk->callbacks(sdk::AdFormat::Banner);
    cb.onLoaded += SIP_ROUTE(OnBannerLoadedEvent());
    cb.onLoadFailed += [self](const std::string&, const sdk::AdError& e) {
        if (MAX_Manager* me = self.get()) me->OnBannerLoadFailedEvent(e.code);
    };
    cb.onClicked += SIP_ROUTE(OnBannerClickedEvent());
    cb.onRevenuePaid += [self](const std::string&, const sdk::AdInfo& ad) {
        if (MAX_Manager* me = self.get()) me->OnAdRevenuePaidEvent(Impression(ad));
    };
    LoadBanner();
}

void MAX_Manager::InitMRECCallback() {
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sip::Handle<MAX_Manager> self(this);
    sdk::AdCallbacks& cb = sdk->callbacks(sdk::AdFormat::MRec);
    cb.onLoaded += SIP_ROUTE(OnMRECLoadedEvent());
    cb.onLoadFailed += [self](const std::string&, const sdk::AdError& e) {
        if (MAX_Manager* me = self.get()) me->OnMRECLoadFailedEvent(e.code);
    };
    cb.onClicked += SIP_ROUTE(OnMRECClickedEvent());
    cb.onRevenuePaid += [self](const std::string&, const sdk::AdInfo& ad) {
        if (MAX_Manager* me = self.get()) me->OnAdRevenuePaidEvent(Impression(ad));
    };
    CreateMREC();
}

#undef SIP_ROUTE

// ---- loads and shows --------------------------------------------------------------------------

void MAX_Manager::LoadInterstitial() {
    if (sdk::MediationSdk* sdk = Sdk()) sdk->LoadInterstitial(interID);
}

void MAX_Manager::ShowInterstitial(bool /*ignoreCapping*/) {
    Attribution(HandleAppsflyer::AF_INTERS_CALL_SHOW);
    // Exactly the capping value passes; the epsilon absorbs clock rounding, not real time.
    double elapsed = Now() - timeCloseIntersAds;
    if (elapsed + 1e-6 < FirebaseRemoteData::INTER_AD_CAPPING_TIME()) return;
    Attribution(HandleAppsflyer::AF_INTERS_PASSED_CAPPING_TIME);
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk || !sdk->IsInterstitialReady(interID)) return;
    Attribution(HandleAppsflyer::AF_INTERS_AVAILABLE);
    sdk->ShowInterstitial(interID);
}

void MAX_Manager::LoadRewarded() {
    if (sdk::MediationSdk* sdk = Sdk()) sdk->LoadRewardedAd(rewardedID);
}

void MAX_Manager::ShowRewarded(Action callback, const std::string& newPlacement, Action onNoADS) {
    if (isTestReward) {
        if (callback) callback();
        return;
    }
    Attribution(HandleAppsflyer::AF_REWARDED_CALL_SHOW);
    sdk::MediationSdk* sdk = Sdk();
    if (sdk && sdk->IsRewardedAdReady(rewardedID)) {
        Attribution(HandleAppsflyer::AF_REWARDED_AVAILABLE);
        callbackReward = std::move(callback);
        placement = newPlacement;
        sdk->ShowRewardedAd(rewardedID);
        return;
    }
    if (onNoADS) onNoADS();
}

void MAX_Manager::LoadBanner() {
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sdk->CreateBanner(bannerID, sdk::AdViewPosition::BottomCenter);
    sdk->SetBannerExtraParameter(bannerID, "adaptive_banner", IsPortrait() ? "false" : "true");
    sdk->SetBannerBackgroundColor(bannerID, IsPortrait() ? sip::Color{0, 0, 0, 1} : sip::Color{0, 0, 0, 0});
}

void MAX_Manager::ShowBanner() {
    if (sdk::MediationSdk* sdk = Sdk()) sdk->ShowBanner(bannerID);
}

void MAX_Manager::HideBanner() {
    if (sdk::MediationSdk* sdk = Sdk()) sdk->HideBanner(bannerID);
}

void MAX_Manager::LoadAOA() {
    if (sdk::MediationSdk* sdk = Sdk()) sdk->LoadAppOpenAd(aoaID);
}

void MAX_Manager::ShowAOA(Action /*callback*/, bool /*ignoreCapping*/) {
    if (aoaShowing) return;
    // The very first launch shows none until the app has been to the background once.
    if (openGameCount == 0 && onPauseCount == 0) return;
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk || !sdk->IsAppOpenAdReady(aoaID)) return;
    aoaShowing = true;
    sdk->ShowAppOpenAd(aoaID);
}

void MAX_Manager::CreateMREC() {
    if (mrecID.empty()) return;
    if (sdk::MediationSdk* sdk = Sdk()) sdk->CreateMRec(mrecID, sdk::AdViewPosition::BottomCenter);
}

void MAX_Manager::LoadMREC() {
    if (mrecID.empty()) return;
    if (sdk::MediationSdk* sdk = Sdk()) sdk->LoadMRec(mrecID);
}

void MAX_Manager::ShowMREC() {
    if (mrecID.empty()) return;
    if (sdk::MediationSdk* sdk = Sdk()) sdk->ShowMRec(mrecID);
}

void MAX_Manager::HideMREC() {
    if (mrecID.empty()) return;
    if (sdk::MediationSdk* sdk = Sdk()) sdk->HideMRec(mrecID);
}

void MAX_Manager::OnApplicationPause(bool paused) {
    if (paused) {
        ++onPauseCount;
        timeOutGame = Now();
    } else {
        ShowAOA(nullptr, false);
    }
}

}  // namespace game
