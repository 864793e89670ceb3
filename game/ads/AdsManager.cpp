/*
 * Turns ad notifications into reports, state changes and follow-up loads. A failed load raises
 * that format's counter and schedules another try through Invoke, which finds the load by the name
 * registered in the constructor; the load itself is the subclass's override. The formats share
 * placement for their reports, while interstitial and rewarded closes share the timestamp that the
 * interstitial interval is measured from. Init sets the timestamps and OnSdkInitializedEvent then
 * attaches the formats. Start has to read the launch count before an app-open show is decided,
 * since the count is 0 until then.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/PreferenceStore.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "game/analytics/HandleAppsflyer.h"
#include "game/analytics/HandleFireBase.h"
#include "sdk/core/Services.h"

namespace game {
namespace {

// The wrappers are scene singletons that may be missing; an event then goes nowhere.
void Event(const char* name) {
    if (HandleFireBase* f = HandleFireBase::Instance()) f->LogEventWithString(name);
}
void Event(const char* name, const std::string& key, const std::string& value) {
    if (HandleFireBase* f = HandleFireBase::Instance()) f->LogEventWithParameterString(name, key, value);
}
void Event(const char* name, const std::string& k1, const std::string& v1, const std::string& k2,
           const std::string& v2) {
    if (HandleFireBase* f = HandleFireBase::Instance()) f->LogEventWithParameterString(name, k1, v1, k2, v2);
}
void Attribution(const char* name) {
    if (HandleAppsflyer* a = HandleAppsflyer::Instance()) a->LogEventWithName(name);
}

// The code is appended in decimal, sign included: FailToLoad_ with -1 gives FailToLoad_-1.
std::string ErrorMessage(const char* prefix, int err) {
    return prefix + std::to_string(err);
}

}  // namespace

// Each string must match the one given to Invoke in this class or its subclass, so rename both
// together. The pointers are to virtual methods and are only registered here, so a later call
// through them reaches the subclass's override.
AdsManager::AdsManager() {
    RegisterOperation("LoadInterstitial", &AdsManager::LoadInterstitial);
    RegisterOperation("LoadRewarded", &AdsManager::LoadRewarded);
    RegisterOperation("LoadBanner", &AdsManager::LoadBanner);
    RegisterOperation("LoadMREC", &AdsManager::LoadMREC);
    RegisterOperation("LoadAOA", &AdsManager::LoadAOA);
}

double AdsManager::Now() {
    return sip::Time::realtimeSinceStartup();
}

// With k = 0 the wait is 1 second, with 1 it is 2, with 3 it is 8, and from 6 on it stays at 64.
// The cap keeps a long run of failures from pushing the next try ever further away.
float AdsManager::RetryDelay(int k) {
    return static_cast<float>(std::pow(2.0, std::min(6, k)));
}

// Upside-down portrait counts as portrait; any other orientation gives false.
bool AdsManager::IsPortrait() const {
    sip::ScreenOrientation o = sip::Screen::orientation();
    return o == sip::ScreenOrientation::Portrait || o == sip::ScreenOrientation::PortraitUpsideDown;
}

// Without a services object the answer is true, so a missing service layer is not reported as
// being offline.
bool AdsManager::IsConnectionNetwork() const {
    sdk::Services* services = sdk::Services::Find();
    return !services || services->networkReachable();
}

// The field keeps the count from before this launch while the store gets one more: a first launch
// leaves 0 in openGameCount and 1 in the store. ShowAOA relies on that 0 to recognise the first
// launch.
void AdsManager::Start() {
    sip::PreferenceStore& prefs = sip::PreferenceStore::Current();
    openGameCount = prefs.GetInt(kOpenGameCountKey, 0);
    // A count at the top stays there: a hand-edited store must not wrap it to a negative count.
    prefs.SetInt(kOpenGameCountKey, openGameCount < INT_MAX ? openGameCount + 1 : INT_MAX);
}

// With the clock at 3 seconds both timestamps become -86397, so the elapsed time is already a full
// day and a capping interval of 30 seconds does not hold back the first interstitial.
void AdsManager::Init() {
    if (initCalled) return;
    initCalled = true;
    double now = Now();
    timeCloseIntersAds = now - kOneDaySeconds;
    timeOutGame = now - kOneDaySeconds;
}

// Each call attaches one format's listeners and then starts its first load or creates its view.
// The adapter runs this from the SDK's initialized notification, so no load is requested before
// the SDK has reported itself ready.
void AdsManager::OnSdkInitializedEvent() {
    InitInterstitialCallback();
    InitRewardedCallback();
    InitAOACallback();
    InitBannerCallback();
    InitMRECCallback();
}

// placement is one field for the whole manager: ShowRewarded overwrites it too, and the banner,
// app-open and MREC reports read it as well.
void AdsManager::OnRewardedOffer(const std::string& newPlacement) {
    placement = newPlacement;
    Event(HandleFireBase::AD_REWARD_OFFER, "placement", placement);
}

// ---- interstitial -----------------------------------------------------------------------------

void AdsManager::OnInterstitialLoadedEvent() {
    interstitialRetryAttempt = 0;
    Event(HandleFireBase::AD_INTER_LOAD);
}

// The counter goes up before the delay is computed, so failures in a row wait 2, 4, 8 seconds and
// so on up to 64. OnInterstitialLoadedEvent sets it back to 0, and the next failure waits 2 again.
void AdsManager::OnInterstitialLoadFailedEvent(int err) {
    ++interstitialRetryAttempt;
    Invoke("LoadInterstitial", RetryDelay(interstitialRetryAttempt));
    Event(HandleFireBase::AD_INTER_FAIL, "errormsg", ErrorMessage("FailToLoad_", err));
}

void AdsManager::OnInterstitialDisplayedEvent() {
    Attribution(HandleAppsflyer::AF_INTERS_DISPLAYED);
    Event(HandleFireBase::AD_INTER_SHOW);
}

// No hidden notification is relied on here, so the time scale is put back and the next ad
// requested on the spot. The retry counter is left alone, because it counts failed loads and not
// failed shows.
void AdsManager::OnInterstitialDisplayFailedEvent(int err) {
    sip::Time::SetTimeScale(1.0f);
    Event(HandleFireBase::AD_INTER_FAIL, "errormsg", ErrorMessage("FailToShow_", err));
    LoadInterstitial();
}

void AdsManager::OnInterstitialClickedEvent() {
    Event(HandleFireBase::AD_INTER_CLICK);
}

// The close time, not the show time, starts the capping interval, so the length of the ad does not
// eat into it. The time scale becomes 1 whatever it was before the ad.
void AdsManager::OnInterstitialHiddenEvent() {
    sip::Time::SetTimeScale(1.0f);
    timeCloseIntersAds = Now();
    Invoke("LoadInterstitial", 0.5f);
}

// ---- rewarded ---------------------------------------------------------------------------------

void AdsManager::OnRewardedLoadedEvent() {
    rewardedRetryAttempt = 0;
}

// Same back-off as the interstitial, but with its own counter, so trouble in one format does not
// slow the other.
void AdsManager::OnRewardedLoadFailedEvent(int err) {
    ++rewardedRetryAttempt;
    Invoke("LoadRewarded", RetryDelay(rewardedRetryAttempt));
    Event(HandleFireBase::AD_REWARD_FAIL, "placement", placement, "errormsg",
          ErrorMessage("RewardedFailedToLoad_", err));
}

void AdsManager::OnRewardedDisplayFailedEvent(int err) {
    sip::Time::SetTimeScale(1.0f);
    Event(HandleFireBase::AD_REWARD_FAIL, "placement", placement, "errormsg",
          ErrorMessage("RewardedFailedToDisplay_", err));
    LoadRewarded();
}

void AdsManager::OnRewardedDisplayedEvent() {
    Attribution(HandleAppsflyer::AF_REWARDED_DISPLAYED);
    Event(HandleFireBase::AD_REWARD_SHOW, "placement", placement);
}

void AdsManager::OnRewardedClickedEvent() {
    Event(HandleFireBase::AD_REWARD_CLICK, "placement", placement);
}

// This writes the same timestamp as an interstitial close. A rewarded ad closed at 100 seconds
// with a 30 second interval therefore holds back interstitials until 130.
void AdsManager::OnRewardedHiddenEvent() {
    sip::Time::SetTimeScale(1.0f);
    timeCloseIntersAds = Now();
    Invoke("LoadRewarded", 0.5f);
}

// The reward is granted here and not in OnRewardedHiddenEvent, so closing an ad without this
// notification grants nothing. An empty callback is skipped, but the completion is still reported.
void AdsManager::OnAdReceivedRewardEvent() {
    Attribution(HandleAppsflyer::AF_REWARDED_AD_COMPLETED);
    Event(HandleFireBase::AD_REWARD_COMPLETE, "placement", placement);
    // The action stays set afterwards; run a copy, since it may start another rewarded request.
    if (callbackReward) {
        Action reward = callbackReward;
        reward();
    }
}

// ---- banner -----------------------------------------------------------------------------------

void AdsManager::OnBannerLoadedEvent() {
    bannerRetryAttempt = 0;
    Event(HandleFireBase::AD_BANNER_LOAD, "placement", placement);
    Event(HandleFireBase::AD_BANNER_SHOW, "placement", placement);
}

void AdsManager::OnBannerClickedEvent() {
    Event(HandleFireBase::AD_BANNER_CLICK, "placement", placement);
}

// The delay is taken before the counter goes up, unlike the interstitial and rewarded handlers, so
// the first retry comes after 1 second, then 2, then 4, up to 64.
void AdsManager::OnBannerLoadFailedEvent(int err) {
    float delay = RetryDelay(bannerRetryAttempt);
    ++bannerRetryAttempt;
    Invoke("LoadBanner", delay);
    Event(HandleFireBase::AD_BANNER_FAIL, "placement", placement, "errormsg",
          ErrorMessage("BannerFailedToLoad_", err));
}

// ---- app-open ---------------------------------------------------------------------------------

void AdsManager::OnAOALoadedEvent() {
    aoaRetryAttempt = 0;
    Event(HandleFireBase::AD_OPEN_LOAD, "placement", placement);
}

// ShowAOA refuses to show while aoaShowing is set, so each handler that ends an app-open attempt
// has to clear it. One that left it set would block later app-open ads.
void AdsManager::OnAOAFailedEvent(int err) {
    aoaShowing = false;
    ++aoaRetryAttempt;
    Invoke("LoadAOA", RetryDelay(aoaRetryAttempt));
    Event(HandleFireBase::AD_OPEN_FAIL, "placement", placement, "errormsg",
          ErrorMessage("AOAFailedToLoad_", err));
}

void AdsManager::OnAOADisplayFailedEvent(int err) {
    aoaShowing = false;
    LoadAOA();
    Event(HandleFireBase::AD_OPEN_FAIL, "placement", placement, "errormsg",
          ErrorMessage("AOAFailedToDisplay_", err));
}

void AdsManager::OnAOADisplayEvent() {
    Event(HandleFireBase::AD_OPEN_SHOW, "placement", placement);
}

void AdsManager::OnAOAClickEvent() {
    Event(HandleFireBase::AD_OPEN_CLICK, "placement", placement);
}

// The next ad is requested at once, without the half second the other full-screen formats wait.
// timeCloseIntersAds is not touched, so an app-open ad does not delay the next interstitial.
void AdsManager::OnAOAHiddenEvent() {
    aoaShowing = false;
    LoadAOA();
}

// ---- MREC -------------------------------------------------------------------------------------

void AdsManager::OnMRECLoadedEvent() {
    mrecRetryAttempt = 0;
    Event(HandleFireBase::AD_MREC_LOAD, "placement", placement);
    Event(HandleFireBase::AD_MREC_SHOW, "placement", placement);
}

void AdsManager::OnMRECClickedEvent() {
    Event(HandleFireBase::AD_MREC_CLICK, "placement", placement);
}

// Counts like the banner: the first retry waits 1 second, because the delay uses the counter's
// value from before this failure.
void AdsManager::OnMRECLoadFailedEvent(int err) {
    float delay = RetryDelay(mrecRetryAttempt);
    ++mrecRetryAttempt;
    Invoke("LoadMREC", delay);
    Event(HandleFireBase::AD_MREC_FAIL, "placement", placement, "errormsg",
          ErrorMessage("MRecFailedToLoad_", err));
}

// ---- revenue ----------------------------------------------------------------------------------

void AdsManager::OnAdRevenuePaidEvent(const RevalueInfor& impressionData) {
    // Straight to the analytics service, without a log line.
    if (sdk::Services* services = sdk::Services::Find()) {
        using P = sdk::AnalyticsParameter;
        // The revenue goes out as a number and the other fields as text.
        services->analytics().LogEvent(
            "ad_impression",
            {P::Text("ad_platform", impressionData.SDK()), P::Text("ad_source", impressionData.Network()),
             P::Text("ad_unit_name", impressionData.ID()), P::Text("ad_format", impressionData.Placement()),
             P::Number("value", impressionData.Revenue()), P::Text("currency", impressionData.Currency())});
    }
    // The attribution report is independent of the one above: either is skipped alone when its
    // receiver is missing.
    sdk::StringDictionary dictionary{{"ad_format", impressionData.Placement()},
                                     {"ad_unit_name", impressionData.ID()}};
    if (HandleAppsflyer* a = HandleAppsflyer::Instance())
        a->LogAdRevenue(impressionData.Network(), impressionData.Revenue(), impressionData.Currency(),
                        dictionary);
}

}  // namespace game
