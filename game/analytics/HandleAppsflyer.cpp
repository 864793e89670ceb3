/*
 * Passes game events and ad revenue on to the attribution service. The event methods build a list
 * of key and value texts and hand it to Send, which looks the services up on each call and drops
 * the event if there are none. Ad revenue takes its own route past Send. Some methods also write a
 * log line, which appears whether or not the event could be sent.
 */
#include "game/analytics/HandleAppsflyer.h"

#include "engine/core/Log.h"
#include "sdk/core/Services.h"

namespace game {

void HandleAppsflyer::Start() {
    if (sdk::Services* services = sdk::Services::Find()) services->attribution().StartAdRevenue();
}

// The one place where events reach the service, so the check for missing services is needed only
// here.
void HandleAppsflyer::Send(const std::string& eventName, const sdk::StringDictionary& values) {
    if (sdk::Services* services = sdk::Services::Find()) services->attribution().SendEvent(eventName, values);
}

// Sends the name with an empty list of values.
void HandleAppsflyer::LogEventWithName(const std::string& eventName) {
    sip::Log::Info("Appsflyer EVENT " + eventName);
    Send(eventName, {});
}

void HandleAppsflyer::LogEventWithParam(const std::string& eventName, const AppsflyerParams& param) {
    Send(eventName, {{param.Key(), param.Value()}});
}

// The game type is optional: an empty one leaves the game_type key out of the event instead of
// sending it with no value.
void HandleAppsflyer::LogEventTutorial(const std::string& af_success, const std::string& af_tutorial_id,
                                       const std::string& gameType) {
    sip::Log::Info("Appsflyer EVENT LogEventTutorial: af_success" + af_success +
                   " / af_tutorial_id:" + af_tutorial_id + " / gameType:" + gameType);
    sdk::StringDictionary values{{"af_success", af_success}, {"af_tutorial_id", af_tutorial_id}};
    if (!gameType.empty()) values.emplace_back("game_type", gameType);
    Send(AF_TUTORIAL_COMPLETION, values);
}

// Sends a different event name from the two-argument overload below. The game type comes first
// here, so adding or dropping an argument changes both the event and the meaning of the first
// string.
void HandleAppsflyer::LogEventLevelAchieved(const std::string& af_game_type, const std::string& af_level,
                                            const std::string& af_score) {
    sip::Log::Info("Appsflyer EVENT LogEventLevelAchieved: af_game_type" + af_game_type +
                   " / af_level:" + af_level + " / af_score:" + af_score);
    Send(AF_LEVEL_ACHIEVED_MINI,
         {{"af_level", af_level}, {"af_score", af_score}, {"af_game_type", af_game_type}});
}

void HandleAppsflyer::LogEventLevelAchieved(const std::string& af_level, const std::string& af_score) {
    sip::Log::Info("Appsflyer EVENT LogEventLevelAchieved: af_level:" + af_level + " / af_score:" + af_score);
    Send(AF_LEVEL_ACHIEVED, {{"af_level", af_level}, {"af_score", af_score}});
}

void HandleAppsflyer::LogEventAchievementUnlock(const std::string& content_id, const std::string& af_level) {
    sip::Log::Info("Appsflyer EVENT LogEventAchievementUnlock: content_id:" + content_id +
                   " / af_level:" + af_level);
}

// Amounts and quantity are passed on as the caller's text, without parsing or checking. No log
// line is written for a purchase.
void HandleAppsflyer::LogEventPurchase(const std::string& af_revenue, const std::string& af_currency,
                                       const std::string& af_quantity, const std::string& af_content_id) {
    Send(AF_PURCHASE, {{"af_revenue", af_revenue},
                       {"af_currency", af_currency},
                       {"af_quantity", af_quantity},
                       {"af_content_id", af_content_id}});
}

// The mediation network is fixed, matching the one SDK the ad adapter uses, while
// monetizationNetwork names the network that supplied the ad.
void HandleAppsflyer::LogAdRevenue(const std::string& monetizationNetwork, double eventRevenue,
                                   const std::string& revenueCurrency, const sdk::StringDictionary& dic) {
    if (sdk::Services* services = sdk::Services::Find())
        services->attribution().LogAdRevenue(monetizationNetwork, sdk::MediationNetwork::ApplovinMax,
                                             eventRevenue, revenueCurrency, dic);
}

}  // namespace game
