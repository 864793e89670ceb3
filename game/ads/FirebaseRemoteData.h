#pragma once

namespace game {

// The remote tuning values, readable at any time: the starting values until a fetch succeeds, then
// what the remote-configuration service holds. Nothing here is saved on the device.
class FirebaseRemoteData {
  public:
    FirebaseRemoteData() {}

    static void SetInterAdsTime(int value);
    static void SetUseOpenAds(bool value);
    static void SetOpenAdsTime(int value);
    static void SetRateOff(bool value);
    static void SetLevelShowRate(int value);
    static void SetPushInterClick(bool value);

    // Seconds between the close of a full-screen ad and the next interstitial; 30 at start.
    static int INTER_AD_CAPPING_TIME();
    static bool OPEN_AD_ON_OFF();
    static int OPEN_AD_CAPPING_TIME();
    static bool RATE_OFF();
    static int LEVEL_SHOW_RATE();
    static bool INTER_AD_PUSH_CLICK_ON_OFF();

  private:
    struct Values {
        int interAdsTime = 30;
        bool useOpenAds = false;
        int openAdsTime = 30;
        bool rateOff = false;
        int levelShowRate = 5;
        bool pushInterClick = false;
    };
    // One set per run of the engine: a new engine is a new app, starting from the starting values.
    static Values& State();
};

}  // namespace game
