#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/SceneSingleton.h"
#include "sdk/analytics/AnalyticsParameter.h"
#include "sdk/analytics/DependencyStatus.h"

namespace game {

// The analytics wrapper: writes every event to the game's log in a fixed format and hands it to the
// analytics service. Shortly after start it also checks the service's dependencies, registers the
// in-app defaults of the remote values, fetches, activates and copies them into FirebaseRemoteData.
class HandleFireBase : public SceneSingleton<HandleFireBase> {
    SIP_COMPONENT(HandleFireBase)
  public:
    static constexpr const char* AD_REWARD_OFFER = "ad_reward_offer";
    static constexpr const char* AD_REWARD_CLICK = "ad_reward_click";
    static constexpr const char* AD_REWARD_SHOW = "ad_reward_show";
    static constexpr const char* AD_REWARD_FAIL = "ad_reward_fail";
    static constexpr const char* AD_REWARD_COMPLETE = "ad_reward_complete";
    static constexpr const char* AD_REWARD_TIME_LIMIT = "ad_reward_time_limit";
    static constexpr const char* AD_INTER_FAIL = "ad_inter_fail";
    static constexpr const char* AD_INTER_LOAD = "ad_inter_load";
    static constexpr const char* AD_INTER_SHOW = "ad_inter_show";
    static constexpr const char* AD_INTER_CLICK = "ad_inter_click";
    static constexpr const char* AD_INTER_TIME_LIMIT = "ad_inter_time_limit";
    static constexpr const char* AD_OPEN_FAIL = "ad_open_fail";
    static constexpr const char* AD_OPEN_LOAD = "ad_open_load";
    static constexpr const char* AD_OPEN_SHOW = "ad_open_show";
    static constexpr const char* AD_OPEN_CLICK = "ad_open_click";
    static constexpr const char* AD_OPEN_TIME_LIMIT = "ad_open_time_limit";
    static constexpr const char* AD_BANNER_FAIL = "ad_banner_fail";
    static constexpr const char* AD_BANNER_LOAD = "ad_banner_load";
    static constexpr const char* AD_BANNER_SHOW = "ad_banner_show";
    static constexpr const char* AD_BANNER_CLICK = "ad_bannern_click";
    static constexpr const char* AD_MREC_FAIL = "ad_mrec_fail";
    static constexpr const char* AD_MREC_LOAD = "ad_mrec_load";
    static constexpr const char* AD_MREC_SHOW = "ad_mrec_show";
    static constexpr const char* AD_MREC_CLICK = "ad_mrec_click";

    // Remote-configuration keys.
    static constexpr const char* INTER_AD_CAPPING_TIME = "inter_ad_capping_time";
    static constexpr const char* INTER_AD_CAPPING_TIME_D0 = "inter_ad_capping_time_d0";
    static constexpr const char* LEVEL_SHOW_RATE = "level_show_rate";
    static constexpr const char* NOTI_CAPPING_TIME = "noti_capping_time";
    static constexpr const char* OFFLINE_PLAY_ON_OFF = "offline_play_on_off";
    static constexpr const char* OPEN_AD_CAPPING_TIME = "open_ad_capping_time";
    static constexpr const char* OPEN_AD_ON_OFF = "open_ad_on_off";
    static constexpr const char* INTER_AD_PUSH_CLICK_ON_OFF = "inter_ad_push_click_on_off";
    static constexpr const char* RATE_OFF = "show_rate_off_country";

    sdk::DependencyStatus dependencyStatus = sdk::DependencyStatus::UnavailableOther;

    HandleFireBase();

    void Start() override;
    void Initialize();
    void InitRemoteConfig();
    // One log line per remote value, "FBDT {key} {value}".
    void DisplayData();

    void LogEventWithString(const std::string& eventName);
    void LogEventWithParameterString(const std::string& eventName, const std::string& paramKey,
                                     const std::string& paramValue);
    void LogEventWithParameterString(const std::string& eventName, const std::string& paramKey1,
                                     const std::string& paramValue1, const std::string& paramKey2,
                                     const std::string& paramValue2);
    void LogEventWithParameterString(const std::string& eventName, const std::string& paramKey1,
                                     const std::string& paramValue1, const std::string& paramKey2,
                                     const std::string& paramValue2, const std::string& paramKey3,
                                     const std::string& paramValue3);
    void LogEventWithParameterString(const std::string& eventName, const std::string& paramKey1,
                                     const std::string& paramValue1, const std::string& paramKey2,
                                     const std::string& paramValue2, const std::string& paramKey3,
                                     const std::string& paramValue3, const std::string& paramKey4,
                                     const std::string& paramValue4);
    // Sent as given, without a log line.
    void LogEventWithParameterArray(const std::string& eventName,
                                    const std::vector<sdk::AnalyticsParameter>& param);
    void LogEventStart(int level, int current_gold);
    void LogEventStart(int level, int current_gold, const std::string& playType);
    void LogEventComplete(int level, int timeplayed);
    void LogEventComplete(int level, int timeplayed, const std::string& playType);
    void LogEventFail(int level, int failcount);
    void LogEventFail(int level, int failcount, const std::string& playType);

    // How a remote value's text (already trimmed) parses: an optional sign and decimal digits
    // within 32 bits; "true" or "false" in any letter case. Nothing when it does not.
    static std::optional<int> IntFromText(const std::string& trimmed);
    static std::optional<bool> BoolFromText(const std::string& trimmed);

  private:
    void FetchDataAsync();
    void FetchComplete();
    void ApplyRemoteValues();
    // The key's value from the service, trimmed; nothing when it does not parse.
    std::optional<int> FirebaseToInt(const std::string& key) const;
    std::string FirebaseToString(const std::string& key) const;
    std::optional<bool> FirebaseToBool(const std::string& key) const;
    static std::string Content(const std::string& key, const std::string& value);
    // Several pairs: "FIREBASE EVENT : name : k1 : v1 || k2 : v2 || ...".
    void LogPairs(const std::string& eventName,
                  const std::vector<std::pair<std::string, std::string>>& pairs);
    static void Send(const std::string& eventName, const std::vector<sdk::AnalyticsParameter>& parameters);
};

}  // namespace game
