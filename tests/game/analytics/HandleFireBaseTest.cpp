/*
 * Checks, line by line and value by value, what the two event wrappers log and send, and then how
 * remote settings reach the game. The logging tests are tables: a row holds one call with the text
 * and record it must produce, and one AdsWorld serves the whole table, with its records cleared
 * before each row. The remote tests launch a new AdsWorld for each setup, because the fetch
 * happens once per launch, about half a second in. Current() then takes a snapshot of the
 * settings, which is compared with the expected set as a whole.
 */
#include <gtest/gtest.h>

#include "game/ads/FirebaseRemoteData.h"
#include "tests/game/ads/AdsWorld.h"

using namespace game;
using Names = std::vector<std::string>;
using P = sdk::AnalyticsParameter;

TEST(AnalyticsLog, LinesAndParametersExactly) {
    struct Case {
        const char* what;
        // A callable rather than a name and arguments, so that a row can pick any overload of the
        // wrapper.
        std::function<void(HandleFireBase&)> call;
        std::string line;  // empty: no line
        std::string event;
        std::vector<P> params;
    };
    const Case cases[] = {
        {"no parameter",
         [](HandleFireBase& f) { f.LogEventWithString("ad_inter_load"); },
         "[info] FIREBASE EVENT : ad_inter_load",
         "ad_inter_load",
         {}},
        {"empty key and value",
         [](HandleFireBase& f) { f.LogEventWithParameterString("open_app", "", ""); },
         "[info] FIREBASE EVENT : open_app / paramKey: / paramValue:",
         "open_app",
         {P::Text("", "")}},
        {"item tap",
         [](HandleFireBase& f) { f.LogEventWithParameterString("Home_btn_boba_tap", "item_id", "4"); },
         "[info] FIREBASE EVENT : Home_btn_boba_tap / paramKey:item_id / paramValue:4",
         "Home_btn_boba_tap",
         {P::Text("item_id", "4")}},
        {"two pairs",
         [](HandleFireBase& f) {
             // The empty placement is still written, which leaves two spaces before the bars in
             // the expected line. The separator also follows the last pair, so the line ends with
             // a space.
             f.LogEventWithParameterString("ad_reward_fail", "placement", "", "errormsg",
                                           "RewardedFailedToLoad_204");
         },
         "[info] FIREBASE EVENT : ad_reward_fail : placement :  || errormsg : RewardedFailedToLoad_204 || ",
         "ad_reward_fail",
         {P::Text("placement", ""), P::Text("errormsg", "RewardedFailedToLoad_204")}},
        {"three pairs",
         [](HandleFireBase& f) { f.LogEventWithParameterString("e", "a", "1", "b", "2", "c", "3"); },
         "[info] FIREBASE EVENT : e : a : 1 || b : 2 || c : 3 || ",
         "e",
         {P::Text("a", "1"), P::Text("b", "2"), P::Text("c", "3")}},
        {"four pairs",
         [](HandleFireBase& f) {
             // Forms with two or more pairs print them as "key : value || ", while the single pair
             // form above uses "paramKey:" and "paramValue:". The texts are compared whole, so the
             // two styles must not be merged.
             f.LogEventWithParameterString("e", "a", "1", "b", "2", "c", "3", "d", "4");
         },
         "[info] FIREBASE EVENT : e : a : 1 || b : 2 || c : 3 || d : 4 || ",
         "e",
         {P::Text("a", "1"), P::Text("b", "2"), P::Text("c", "3"), P::Text("d", "4")}},
        {"array",
         [](HandleFireBase& f) { f.LogEventWithParameterArray("custom", {P::Number("value", 1.5)}); },
         "",
         "custom",
         {P::Number("value", 1.5)}},
        {"start",
         [](HandleFireBase& f) { f.LogEventStart(3, 120); },
         "[info] FIREBASE EVENT START level:3 / current_gold:120",
         "level_start",
         {P::Text("level", "3"), P::Text("current_gold", "120")}},
        {"start with play type",
         [](HandleFireBase& f) { f.LogEventStart(3, 120, "P"); },
         "[info] FIREBASE EVENT START level:3 / current_gold:120 / playType:P",
         "level_start",
         {P::Text("level", "3"), P::Text("current_gold", "120"), P::Text("play_type", "P")}},
        {"complete",
         [](HandleFireBase& f) { f.LogEventComplete(2, 45); },
         "[info] FIREBASE EVENT Complete level:2 / timeplayed:45",
         "level_complete",
         {P::Text("level", "2"), P::Text("timeplayed", "45")}},
        {"complete with play type",
         [](HandleFireBase& f) { f.LogEventComplete(2, 45, "P"); },
         "[info] FIREBASE EVENT Complete level:2 / timeplayed:45/ playType:P",
         "level_complete",
         {P::Text("level", "2"), P::Text("timeplayed", "45"), P::Text("play_type", "P")}},
        {"fail",
         [](HandleFireBase& f) { f.LogEventFail(-1, 0); },
         "[info] FIREBASE EVENT Fail level:-1 / failcount:0",
         "level_fail",
         {P::Text("level", "-1"), P::Text("failcount", "0")}},
        {"fail with play type",
         [](HandleFireBase& f) { f.LogEventFail(7, 2, ""); },
         "[info] FIREBASE EVENT Fail level:7 / failcount:2/ playType:",
         "level_fail",
         {P::Text("level", "7"), P::Text("failcount", "2"), P::Text("play_type", "")}},
    };
    AdsWorld w;
    // The delayed start-up work begins about half a second after launch. Letting it finish first
    // keeps anything it logs or sends out of the rows' records.
    w.Seconds(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the size check below would also count the events of earlier rows.
        w.ClearRecords();
        c.call(*HandleFireBase::Instance());
        // An empty expected text turns into an empty list, so the array row proves that the call
        // logs nothing at all.
        EXPECT_EQ(w.Lines(), c.line.empty() ? Names{} : Names{c.line});
        const auto& events = w.services->localAnalytics().events();
        // An assertion, not an expectation, because the next lines read element 0.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.event);
        // Vectors compare in order, so the order of the parameters counts, and so does their kind:
        // LogEventStart(3, 120) must send the texts "3" and "120", while the array row keeps 1.5
        // as a number.
        EXPECT_EQ(events[0].parameters, c.params);
    }
}

TEST(AnalyticsLog, EventsBeforeTheDependencyCheckAreSentAllTheSame) {
    AdsWorld w;
    // The world has run a single frame here, well before the start-up check. The event must be
    // recorded at once rather than held back, and it must be the sole one so far.
    HandleFireBase::Instance()->LogEventWithString("early");
    EXPECT_EQ(w.AnalyticsEvents(), Names{"early"});
}

TEST(AttributionLog, LinesAndValuesExactly) {
    struct Case {
        const char* what;
        std::function<void(HandleAppsflyer&)> call;
        std::string line;
        std::optional<std::string> event;  // nothing: no event sent
        sdk::StringDictionary values;
    };
    // Line and values are given separately because they can differ. With an empty game type the
    // line still ends in "gameType:", but the values leave game_type out. The two level rows also
    // differ in event name, depending on whether a game type is passed.
    const Case cases[] = {
        {"name only",
         [](HandleAppsflyer& a) { a.LogEventWithName("af_inters_call_show"); },
         "[info] Appsflyer EVENT af_inters_call_show",
         "af_inters_call_show",
         {}},
        {"one pair",
         [](HandleAppsflyer& a) { a.LogEventWithParam("custom", AppsflyerParams("k", "v")); },
         "",
         "custom",
         {{"k", "v"}}},
        {"tutorial",
         [](HandleAppsflyer& a) { a.LogEventTutorial("1", "t2", "boba"); },
         "[info] Appsflyer EVENT LogEventTutorial: af_success1 / af_tutorial_id:t2 / gameType:boba",
         "af_tutorial_completion",
         {{"af_success", "1"}, {"af_tutorial_id", "t2"}, {"game_type", "boba"}}},
        {"tutorial without game type",
         [](HandleAppsflyer& a) { a.LogEventTutorial("1", "t2", ""); },
         "[info] Appsflyer EVENT LogEventTutorial: af_success1 / af_tutorial_id:t2 / gameType:",
         "af_tutorial_completion",
         {{"af_success", "1"}, {"af_tutorial_id", "t2"}}},
        {"level with game type",
         [](HandleAppsflyer& a) { a.LogEventLevelAchieved("juice", "3", "90"); },
         "[info] Appsflyer EVENT LogEventLevelAchieved: af_game_typejuice / af_level:3 / af_score:90",
         "af_level_achieved_mini",
         {{"af_level", "3"}, {"af_score", "90"}, {"af_game_type", "juice"}}},
        {"level",
         [](HandleAppsflyer& a) { a.LogEventLevelAchieved("3", "90"); },
         "[info] Appsflyer EVENT LogEventLevelAchieved: af_level:3 / af_score:90",
         "af_level_achieved",
         {{"af_level", "3"}, {"af_score", "90"}}},
        {"achievement",
         [](HandleAppsflyer& a) { a.LogEventAchievementUnlock("c9", "4"); },
         "[info] Appsflyer EVENT LogEventAchievementUnlock: content_id:c9 / af_level:4",
         std::nullopt,
         {}},
        {"purchase",
         [](HandleAppsflyer& a) { a.LogEventPurchase("0.99", "USD", "1", "pack"); },
         "",
         "af_purchase",
         {{"af_revenue", "0.99"}, {"af_currency", "USD"}, {"af_quantity", "1"}, {"af_content_id", "pack"}}},
    };
    AdsWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.ClearRecords();
        c.call(*HandleAppsflyer::Instance());
        EXPECT_EQ(w.Lines(), c.line.empty() ? Names{} : Names{c.line});
        const auto& records = w.services->localAttribution().records();
        // A row with no event must leave the list empty; skipping the rest avoids reading a record
        // that is not there.
        if (!c.event) {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(records.size(), 1u);
        // Revenue reports and plain events share one list of records, and this flag tells them
        // apart.
        EXPECT_FALSE(records[0].isRevenue);
        EXPECT_EQ(records[0].name, *c.event);
        EXPECT_EQ(records[0].values, c.values);
    }
    // Checked after the loop, since clearing the records between rows leaves this flag as it was.
    EXPECT_TRUE(w.services->localAttribution().adRevenueStarted()) << "started on the first frame";
}

// ---- remote configuration ---------------------------------------------------------------------

namespace {

// A snapshot of the six settings, in the order in which DisplayData prints their keys. The rows
// below fill it by position, so a field that is moved changes the meaning of each row.
struct RemoteValues {
    int interAdsTime;
    bool useOpenAds;
    int openAdsTime;
    bool rateOff;
    int levelShowRate;
    bool pushInterClick;
    bool operator==(const RemoteValues&) const = default;
};

// Lets a failed comparison print both snapshots readably; it has to sit in the same namespace as
// the type for the test library to find it. Booleans appear as 0 or 1.
std::ostream& operator<<(std::ostream& os, const RemoteValues& v) {
    return os << "{" << v.interAdsTime << ", " << v.useOpenAds << ", " << v.openAdsTime << ", " << v.rateOff
              << ", " << v.levelShowRate << ", " << v.pushInterClick << "}";
}

// The accessors are static, so the snapshot takes no world and shows the state of the current
// launch.
RemoteValues Current() {
    return {FirebaseRemoteData::INTER_AD_CAPPING_TIME(), FirebaseRemoteData::OPEN_AD_ON_OFF(),
            FirebaseRemoteData::OPEN_AD_CAPPING_TIME(),  FirebaseRemoteData::RATE_OFF(),
            FirebaseRemoteData::LEVEL_SHOW_RATE(),       FirebaseRemoteData::INTER_AD_PUSH_CLICK_ON_OFF()};
}

// The two sets differ only in levelShowRate, 5 here against 2 below. That number tells whether a
// copy got as far as level_show_rate: a 5 after the fetch means that it never ran or stopped
// earlier.
const RemoteValues kStarting{30, false, 30, false, 5, false};
const RemoteValues kDefaults{30, false, 30, false, 2, false};

}  // namespace

TEST(RemoteConfig, ServiceValuesAreParsedAndCopiedInOrder) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> service;
        RemoteValues expected;
    };
    // Keys are copied one after another, and the first text that cannot be parsed ends the copy
    // while earlier results stay. With 45, "1" and 99, the 45 is stored, "1" is no boolean, so 99
    // is never taken and the show rate stays 5 instead of the default 2. The number 2147483648 is
    // one above the largest signed 32-bit value.
    const Case cases[] = {
        {"service holds nothing: in-app defaults", {}, kDefaults},
        {"one key defined", {{"inter_ad_capping_time", "45"}}, {45, false, 30, false, 2, false}},
        {"spaces around a number", {{"inter_ad_capping_time", "  60 \t"}}, {60, false, 30, false, 2, false}},
        {"signs",
         {{"inter_ad_capping_time", "+12"}, {"open_ad_capping_time", "-3"}},
         {12, false, -3, false, 2, false}},
        {"letter case of booleans",
         {{"open_ad_on_off", "true"},
          {"show_rate_off_country", "TRUE"},
          {"inter_ad_push_click_on_off", " tRuE "}},
         {30, true, 30, true, 2, true}},
        {"every key",
         {{"inter_ad_capping_time", "10"},
          {"open_ad_on_off", "True"},
          {"open_ad_capping_time", "20"},
          {"show_rate_off_country", "True"},
          {"level_show_rate", "7"},
          {"inter_ad_push_click_on_off", "True"}},
         {10, true, 20, true, 7, true}},
        {"a fraction stops the copy at the first key",
         {{"inter_ad_capping_time", "45.5"}, {"open_ad_on_off", "true"}},
         kStarting},
        {"a digit for a boolean stops the copy at its key",
         {{"inter_ad_capping_time", "45"}, {"open_ad_on_off", "1"}, {"open_ad_capping_time", "99"}},
         {45, false, 30, false, 5, false}},
        {"a number beyond 32 bits stops the copy",
         {{"open_ad_capping_time", "2147483648"}, {"level_show_rate", "9"}},
         {30, false, 30, false, 5, false}},
        {"an empty text stops the copy",
         {{"level_show_rate", ""}, {"inter_ad_push_click_on_off", "true"}},
         {30, false, 30, false, 5, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsWorld::Options o;
        o.remoteValues = c.service;
        // Each row needs its own launch, as a second fetch within one launch does not happen.
        AdsWorld w(o);
        // This also shows that the values copied in the previous row do not carry over into a new
        // launch.
        EXPECT_EQ(Current(), kStarting) << "starting values until the fetch lands";
        w.Seconds(2.0);
        EXPECT_EQ(Current(), c.expected);
    }
}

TEST(RemoteConfig, NothingIsFetchedBeforeHalfASecond) {
    AdsWorld w;
    // Together with the constructor's first frame this stays just short of half a second; the
    // further 0.2 seconds take the clock past it.
    w.Seconds(0.45);
    EXPECT_EQ(w.services->localRemoteConfig().fetchCount(), 0);
    w.Seconds(0.2);
    EXPECT_EQ(w.services->localRemoteConfig().fetchCount(), 1);
    // The whole map is compared, so a further user property set during start-up would fail here.
    EXPECT_EQ(w.services->localAnalytics().userProperties(),
              (std::map<std::string, std::string>{{"sign_up_method", "Google"}}));
}

TEST(RemoteConfig, OfflineKeepsTheStartingValuesForTheRun) {
    AdsWorld::Options o;
    o.remoteValues = {{"inter_ad_capping_time", "45"}};
    AdsWorld w(o);
    // The probe reads this field whenever it is asked, so the change takes effect at once. It has
    // to come before the fetch, while the clock still stands at the first frame.
    w.network = false;
    w.Seconds(2.0);
    w.network = true;
    // A full minute with the network back would bring out a retry; the single fetch counted below
    // is the one that was made offline.
    w.Seconds(60.0);
    EXPECT_EQ(Current(), kStarting);
    EXPECT_EQ(w.services->localRemoteConfig().fetchCount(), 1) << "one fetch per launch";
}

TEST(RemoteConfig, UnavailableDependenciesLogOneErrorAndFetchNothing) {
    AdsWorld::Options o;
    o.dependency = sdk::DependencyStatus::UnavailableMissing;
    o.remoteValues = {{"inter_ad_capping_time", "45"}};
    AdsWorld w(o);
    w.Seconds(2.0);
    // Nothing is cleared after the launch, so this covers all that was logged from the start,
    // apart from the singleton messages that Lines() drops.
    EXPECT_EQ(w.Lines(), Names{"[error] Could not resolve all Firebase dependencies: UnavailableMissing"});
    EXPECT_EQ(HandleFireBase::Instance()->dependencyStatus, sdk::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(w.services->localRemoteConfig().fetchCount(), 0);
    EXPECT_EQ(Current(), kStarting);
}

TEST(RemoteConfig, DisplayDataWritesEveryValue) {
    AdsWorld::Options o;
    o.remoteValues = {{"inter_ad_capping_time", "45"}, {"open_ad_on_off", "true"}};
    AdsWorld w(o);
    w.Seconds(2.0);
    w.ClearRecords();
    HandleFireBase::Instance()->DisplayData();
    // Keys the service does not define show their in-app defaults, such as 2 for the show rate.
    // The service sent "true" in small letters and the line says "True", so the text is made from
    // the parsed boolean.
    EXPECT_EQ(w.Lines(), (Names{
                             "[info] FBDT inter_ad_capping_time 45",
                             "[info] FBDT open_ad_on_off True",
                             "[info] FBDT open_ad_capping_time 30",
                             "[info] FBDT show_rate_off_country False",
                             "[info] FBDT level_show_rate 2",
                             "[info] FBDT inter_ad_push_click_on_off False",
                         }));
}
