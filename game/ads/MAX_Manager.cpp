/*
 * Connects the ad state machine of the base class to the mediation SDK. Init registers for the
 * SDK's initialized notification and starts it; that notification leads to the Init...Callback
 * methods, which attach listeners per format and begin the first loads. From then on the listeners
 * unpack the SDK's arguments and call the base class handlers, which call back into the Load
 * methods here. The Show methods apply their own conditions before asking the SDK. ApplySettings
 * has to come before Init, which reads the key.
 */
#include "game/ads/MAX_Manager.h"

#include "engine/core/Color.h"
#include "game/ads/FirebaseRemoteData.h"
#include "game/analytics/HandleAppsflyer.h"
#include "game/data/DataManager.h"
#include "sdk/core/Services.h"

namespace game {
namespace {

// Both values are fixed for every impression record and are not taken from the SDK's ad data.
constexpr const char* kMediationPlatform = "AppLovin";
constexpr const char* kCurrency = "USD";

void Attribution(const char* name) {
    if (HandleAppsflyer* a = HandleAppsflyer::Instance()) a->LogEventWithName(name);
}

// The first four constructor arguments are all strings, so swapping two of them still compiles and
// would only show up as wrong revenue reports.
RevalueInfor Impression(const sdk::AdInfo& ad) {
    return RevalueInfor(kMediationPlatform, ad.networkName, ad.adUnitIdentifier, ad.placement, ad.revenue,
                        kCurrency);
}

}  // namespace

// Looked up afresh on each use and never cached. Null means there are no services, and callers
// then do nothing or, in ShowRewarded, take the no-ad path.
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

// The flag is tested before the base Init because that call sets it; the other way round, this
// method would always return early. The flag stays set after the cheat and no-SDK exits too, so a
// later call does not try again. With cheat on, the timestamps are set but the SDK is not started
// from here.
void MAX_Manager::Init() {
    if (initCalled) return;
    AdsManager::Init();
    DataManager* data = DataManager::Instance();
    if (data && data->cheat) return;
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    // The listener goes in before InitializeSdk, so the notification is caught even if it arrives
    // during that call.
    sdk->onSdkInitialized().AddListener([this](const sdk::SdkConfiguration&) { OnSdkInitializedEvent(); },
                                        this);
    sdk->SetSdkKey(maxSdkKey);
    sdk->InitializeSdk();
}

// The SDK outlives scenes: each listener is owned by this component and ends with it.
#define SIP_ROUTE(body) [this](auto&&...) { body; }

// Listeners are attached before the first load is scheduled, so its outcome cannot be missed.
// Handlers that need no data ignore the arguments; the failure ones pass on only the error code,
// and the revenue one converts the ad data first.
void MAX_Manager::InitInterstitialCallback() {
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sdk::AdCallbacks& cb = sdk->callbacks(sdk::AdFormat::Interstitial);
    cb.onLoaded.AddListener(SIP_ROUTE(OnInterstitialLoadedEvent()), this);
    cb.onLoadFailed.AddListener(
        [this](const std::string&, const sdk::AdError& e) { OnInterstitialLoadFailedEvent(e.code); }, this);
    cb.onDisplayed.AddListener(SIP_ROUTE(OnInterstitialDisplayedEvent()), this);
    cb.onDisplayFailed.AddListener([this](const std::string&, const sdk::AdError& e,
                                          const sdk::AdInfo&) { OnInterstitialDisplayFailedEvent(e.code); },
                                   this);
    cb.onClicked.AddListener(SIP_ROUTE(OnInterstitialClickedEvent()), this);
    cb.onHidden.AddListener(SIP_ROUTE(OnInterstitialHiddenEvent()), this);
    cb.onRevenuePaid.AddListener(
        [this](const std::string&, const sdk::AdInfo& ad) { OnAdRevenuePaidEvent(Impression(ad)); }, this);
    Invoke("LoadInterstitial", 0.5f);
}

// Besides the usual notifications this wires the received-reward one, which is what runs the
// player's callback. The first load comes at 1.5 seconds, one second after the interstitial's, so
// the two requests do not start together.
void MAX_Manager::InitRewardedCallback() {
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sdk::AdCallbacks& cb = sdk->callbacks(sdk::AdFormat::Rewarded);
    cb.onLoaded.AddListener(SIP_ROUTE(OnRewardedLoadedEvent()), this);
    cb.onLoadFailed.AddListener(
        [this](const std::string&, const sdk::AdError& e) { OnRewardedLoadFailedEvent(e.code); }, this);
    cb.onDisplayFailed.AddListener([this](const std::string&, const sdk::AdError& e,
                                          const sdk::AdInfo&) { OnRewardedDisplayFailedEvent(e.code); },
                                   this);
    cb.onDisplayed.AddListener(SIP_ROUTE(OnRewardedDisplayedEvent()), this);
    cb.onClicked.AddListener(SIP_ROUTE(OnRewardedClickedEvent()), this);
    cb.onHidden.AddListener(SIP_ROUTE(OnRewardedHiddenEvent()), this);
    cb.onReceivedReward.AddListener(SIP_ROUTE(OnAdReceivedRewardEvent()), this);
    cb.onRevenuePaid.AddListener(
        [this](const std::string&, const sdk::AdInfo& ad) { OnAdRevenuePaidEvent(Impression(ad)); }, this);
    Invoke("LoadRewarded", 1.5f);
}

// The first load is requested at once, so an ad can be ready by the time the app next returns from
// the background.
void MAX_Manager::InitAOACallback() {
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sdk::AdCallbacks& cb = sdk->callbacks(sdk::AdFormat::AppOpen);
    cb.onLoadFailed.AddListener(
        [this](const std::string&, const sdk::AdError& e) { OnAOAFailedEvent(e.code); }, this);
    cb.onDisplayFailed.AddListener([this](const std::string&, const sdk::AdError& e,
                                          const sdk::AdInfo&) { OnAOADisplayFailedEvent(e.code); },
                                   this);
    cb.onLoaded.AddListener(SIP_ROUTE(OnAOALoadedEvent()), this);
    cb.onDisplayed.AddListener(SIP_ROUTE(OnAOADisplayEvent()), this);
    cb.onClicked.AddListener(SIP_ROUTE(OnAOAClickEvent()), this);
    cb.onHidden.AddListener(SIP_ROUTE(OnAOAHiddenEvent()), this);
    LoadAOA();
}

void MAX_Manager::InitBannerCallback() {
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sdk::AdCallbacks& cb = sdk->callbacks(sdk::AdFormat::Banner);
    cb.onLoaded.AddListener(SIP_ROUTE(OnBannerLoadedEvent()), this);
    cb.onLoadFailed.AddListener(
        [this](const std::string&, const sdk::AdError& e) { OnBannerLoadFailedEvent(e.code); }, this);
    cb.onClicked.AddListener(SIP_ROUTE(OnBannerClickedEvent()), this);
    cb.onRevenuePaid.AddListener(
        [this](const std::string&, const sdk::AdInfo& ad) { OnAdRevenuePaidEvent(Impression(ad)); }, this);
    LoadBanner();
}

// The view is created here, while LoadMREC serves the retries after a failed load.
void MAX_Manager::InitMRECCallback() {
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk) return;
    sdk::AdCallbacks& cb = sdk->callbacks(sdk::AdFormat::MRec);
    cb.onLoaded.AddListener(SIP_ROUTE(OnMRECLoadedEvent()), this);
    cb.onLoadFailed.AddListener(
        [this](const std::string&, const sdk::AdError& e) { OnMRECLoadFailedEvent(e.code); }, this);
    cb.onClicked.AddListener(SIP_ROUTE(OnMRECClickedEvent()), this);
    cb.onRevenuePaid.AddListener(
        [this](const std::string&, const sdk::AdInfo& ad) { OnAdRevenuePaidEvent(Impression(ad)); }, this);
    CreateMREC();
}

#undef SIP_ROUTE

// ---- loads and shows --------------------------------------------------------------------------

void MAX_Manager::LoadInterstitial() {
    if (sdk::MediationSdk* sdk = Sdk()) sdk->LoadInterstitial(interID);
}

// Each stage is reported before the next check, so the counts show where requests drop out: asked
// for, past the interval, ad available. The parameter is unused, so the interval applies to every
// caller.
void MAX_Manager::ShowInterstitial(bool /*ignoreCapping*/) {
    Attribution(HandleAppsflyer::AF_INTERS_CALL_SHOW);
    // Exactly the capping value passes; the epsilon absorbs clock rounding, not real time.
    double elapsed = Now() - timeCloseIntersAds;
    // With a close at 100 seconds and an interval of 30, a request at 129 is refused and one at
    // 130 passes.
    if (elapsed + 1e-6 < FirebaseRemoteData::INTER_AD_CAPPING_TIME()) return;
    Attribution(HandleAppsflyer::AF_INTERS_PASSED_CAPPING_TIME);
    sdk::MediationSdk* sdk = Sdk();
    // Nothing is loaded here when no ad is ready; the next load comes from the hidden and failure
    // handlers.
    if (!sdk || !sdk->IsInterstitialReady(interID)) return;
    Attribution(HandleAppsflyer::AF_INTERS_AVAILABLE);
    sdk->ShowInterstitial(interID);
}

void MAX_Manager::LoadRewarded() {
    if (sdk::MediationSdk* sdk = Sdk()) sdk->LoadRewardedAd(rewardedID);
}

// Ends in one of three ways: the test flag grants the reward at once, a ready ad is shown with the
// callback kept for later, or onNoADS runs because there is no SDK or no ready ad. Either action
// may be empty.
void MAX_Manager::ShowRewarded(Action callback, const std::string& newPlacement, Action onNoADS) {
    if (isTestReward) {
        if (callback) callback();
        return;
    }
    Attribution(HandleAppsflyer::AF_REWARDED_CALL_SHOW);
    sdk::MediationSdk* sdk = Sdk();
    if (sdk && sdk->IsRewardedAdReady(rewardedID)) {
        Attribution(HandleAppsflyer::AF_REWARDED_AVAILABLE);
        // Callback and placement are stored before the show call, since the handlers it leads to
        // read both. The new callback replaces the one left from the previous ad.
        callbackReward = std::move(callback);
        placement = newPlacement;
        sdk->ShowRewardedAd(rewardedID);
        return;
    }
    if (onNoADS) onNoADS();
}

// Also serves as the retry after a failed load, so it creates the view and applies its settings
// each time. Portrait gets a fixed banner on opaque black, other orientations an adaptive one on a
// transparent background. The orientation is read here, so a later rotation changes nothing until
// the next call.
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

// Neither parameter is used, so the callback is not run. On a first launch openGameCount is 0 and
// the start shows nothing; after one trip to the background onPauseCount is 1 and the return may
// show an ad.
void MAX_Manager::ShowAOA(Action /*callback*/, bool /*ignoreCapping*/) {
    if (aoaShowing) return;
    // The very first launch shows none until the app has been to the background once.
    if (openGameCount == 0 && onPauseCount == 0) return;
    sdk::MediationSdk* sdk = Sdk();
    if (!sdk || !sdk->IsAppOpenAdReady(aoaID)) return;
    // Set before the show call, so that a failure or close reported during it clears the flag last
    // and does not leave it stuck.
    aoaShowing = true;
    sdk->ShowAppOpenAd(aoaID);
}

// An empty identifier turns the whole MREC format off: this and the three methods below return
// before reaching the SDK.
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

// The count goes up on the way out, so ShowAOA already sees it on the way back in.
void MAX_Manager::OnApplicationPause(bool paused) {
    if (paused) {
        ++onPauseCount;
        timeOutGame = Now();
    } else {
        ShowAOA(nullptr, false);
    }
}

}  // namespace game
