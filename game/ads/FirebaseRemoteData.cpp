/*
 * Keeps the remote tuning values in one per-run set, which the static setters write and the static
 * getters read. Callers need no object, and a changed value counts from the next read.
 */
#include "game/ads/FirebaseRemoteData.h"

#include "engine/core/PerRun.h"

namespace game {

// Returns a reference, so setters change the shared set in place; a copy would lose their writes.
FirebaseRemoteData::Values& FirebaseRemoteData::State() {
    return sip::PerRun<Values>();
}

// The value is stored unchecked; 0 or less makes ShowInterstitial's interval test pass at once.
void FirebaseRemoteData::SetInterAdsTime(int value) {
    State().interAdsTime = value;
}
void FirebaseRemoteData::SetUseOpenAds(bool value) {
    State().useOpenAds = value;
}
void FirebaseRemoteData::SetOpenAdsTime(int value) {
    State().openAdsTime = value;
}
void FirebaseRemoteData::SetRateOff(bool value) {
    State().rateOff = value;
}
void FirebaseRemoteData::SetLevelShowRate(int value) {
    State().levelShowRate = value;
}
void FirebaseRemoteData::SetPushInterClick(bool value) {
    State().pushInterClick = value;
}

int FirebaseRemoteData::INTER_AD_CAPPING_TIME() {
    return State().interAdsTime;
}
bool FirebaseRemoteData::OPEN_AD_ON_OFF() {
    return State().useOpenAds;
}
int FirebaseRemoteData::OPEN_AD_CAPPING_TIME() {
    return State().openAdsTime;
}
bool FirebaseRemoteData::RATE_OFF() {
    return State().rateOff;
}
int FirebaseRemoteData::LEVEL_SHOW_RATE() {
    return State().levelShowRate;
}
bool FirebaseRemoteData::INTER_AD_PUSH_CLICK_ON_OFF() {
    return State().pushInterClick;
}

}  // namespace game
