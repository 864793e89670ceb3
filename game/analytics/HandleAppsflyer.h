/*
 * Declares the scene component that reports the game's milestones, purchases and ad income to the
 * attribution service. Callers name an event with one of the constants or their own text, then
 * pick the method whose arguments fit. Event details travel as text, while ad revenue is a number
 * with its own method.
 */
#pragma once
#include <string>

#include "game/analytics/AppsflyerParams.h"
#include "game/core/SceneSingleton.h"
#include "sdk/attribution/AttributionSdk.h"

namespace game {

// The attribution wrapper: the steps of every interstitial and rewarded request and the revenue of
// every paid impression go to the attribution service, most events with a log line.
class HandleAppsflyer : public SceneSingleton<HandleAppsflyer> {
    SIP_COMPONENT(HandleAppsflyer)
  public:
    // Event names as the service receives them. Callers should use these constants, so that a name
    // is spelled in one place.
    static constexpr const char* AF_INTERS_CALL_SHOW = "af_inters_call_show";
    static constexpr const char* AF_INTERS_PASSED_CAPPING_TIME = "af_inters_passed_capping_time";
    static constexpr const char* AF_INTERS_AVAILABLE = "af_inters_available";
    static constexpr const char* AF_INTERS_DISPLAYED = "af_inters_displayed";
    static constexpr const char* AF_REWARDED_CALL_SHOW = "af_rewarded_call_show";
    static constexpr const char* AF_REWARDED_AVAILABLE = "af_rewarded_available";
    // The text sent has an extra "ad_" that the constant's name lacks, so search for both when
    // tracing this event.
    static constexpr const char* AF_REWARDED_DISPLAYED = "af_rewarded_ad_displayed";
    static constexpr const char* AF_REWARDED_AD_COMPLETED = "af_rewarded_ad_completed";
    static constexpr const char* AF_LEVEL_ACHIEVED = "af_level_achieved";
    static constexpr const char* AF_LEVEL_ACHIEVED_MINI = "af_level_achieved_mini";
    static constexpr const char* AF_TUTORIAL_COMPLETION = "af_tutorial_completion";
    static constexpr const char* AF_ACHIEVEMENT_UNLOCKED = "af_achievement_unlocked";
    static constexpr const char* AF_COMPLETE_REGISTRATION = "af_complete_registration";
    static constexpr const char* AF_PURCHASE = "af_purchase";

    // Starts the service's ad-revenue module.
    void Start() override;

    void LogEventWithName(const std::string& eventName);
    void LogEventWithParam(const std::string& eventName, const AppsflyerParams& param);
    void LogEventTutorial(const std::string& af_success, const std::string& af_tutorial_id,
                          const std::string& gameType);
    // All three arguments are strings, so the compiler can't catch a swapped order: game type
    // comes first, then level, then score.
    void LogEventLevelAchieved(const std::string& af_game_type, const std::string& af_level,
                               const std::string& af_score);
    // Chosen when two strings are passed; here the level comes first.
    void LogEventLevelAchieved(const std::string& af_level, const std::string& af_score);
    // Writes its log line only; no event is sent.
    void LogEventAchievementUnlock(const std::string& content_id, const std::string& af_level);
    // Amounts arrive as text, so the caller decides their number format.
    void LogEventPurchase(const std::string& af_revenue, const std::string& af_currency,
                          const std::string& af_quantity, const std::string& af_content_id);
    // Unlike a purchase, the amount is a double.
    void LogAdRevenue(const std::string& monetizationNetwork, double eventRevenue,
                      const std::string& revenueCurrency, const sdk::StringDictionary& dic);

  private:
    // Static, so it depends on no state of the component.
    static void Send(const std::string& eventName, const sdk::StringDictionary& values);
};

}  // namespace game
