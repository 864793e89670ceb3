/*
 * Sends game events to analytics and brings the remote settings into FirebaseRemoteData. The
 * settings arrive through a chain of callbacks: Start schedules Initialize, a good dependency
 * check leads to InitRemoteConfig, then come the fetch, the activation and ApplyRemoteValues. Each
 * step starts the next, so a missing service, a destroyed component or a failed fetch ends the
 * chain and leaves the settings as they were. The event methods don't wait for that chain: they
 * turn their arguments into text parameters and pass them on at once, provided the services exist.
 */
#include "game/analytics/HandleFireBase.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "game/ads/FirebaseRemoteData.h"
#include "sdk/core/Services.h"

namespace game {
namespace {

using Param = sdk::AnalyticsParameter;

// Narrows the half-open range [b, e) from both ends and copies what is left. For " 30 " b stops at
// 1 and e at 3, giving "30"; text of spaces alone ends with b equal to e and gives an empty
// string. The casts matter because isspace is undefined for negative char values.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Works on its own copy, so the caller's text keeps its case. The inner cast keeps negative char
// values away from tolower, where they are undefined.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* BoolText(bool v) {
    return v ? "True" : "False";
}

}  // namespace

HandleFireBase::HandleFireBase() {
    // The name must match the one Start passes to Invoke, so change both together.
    RegisterOperation("Initialize", &HandleFireBase::Initialize);
}

void HandleFireBase::Start() {
    Invoke("Initialize", 0.5f);
}

void HandleFireBase::Initialize() {
    sdk::Services* services = sdk::Services::Find();
    if (!services) return;
    // The callback may run after this component is gone. It therefore captures a handle rather
    // than the raw pointer and checks what get() returns before touching any member.
    sip::Handle<HandleFireBase> self(this);
    services->analytics().CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
        HandleFireBase* me = self.get();
        // Looked up again instead of capturing the pointer from above, since the services may have
        // gone by the time the answer comes.
        sdk::Services* s = sdk::Services::Find();
        if (!me || !s) return;
        // Stored before the branch, so a failed check can be read from the field too.
        me->dependencyStatus = status;
        if (status == sdk::DependencyStatus::Available) {
            // Collection is switched on only after the check has succeeded, and the remote
            // settings are requested only on this path.
            s->analytics().SetAnalyticsCollectionEnabled(true);
            s->analytics().SetUserProperty(sdk::AnalyticsSdk::kUserPropertySignUpMethod, "Google");
            me->InitRemoteConfig();
        } else {
            sip::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                            sdk::DependencyStatusName(status));
        }
    });
}

void HandleFireBase::InitRemoteConfig() {
    sdk::Services* services = sdk::Services::Find();
    if (!services) return;
    // These are the same six keys that ApplyRemoteValues reads. A new setting needs an entry in
    // both places: a key that yields empty text parses as neither a number nor a bool and would
    // stop the copy there.
    sdk::ConfigDefaults defaults{
        {INTER_AD_PUSH_CLICK_ON_OFF, false},
        {INTER_AD_CAPPING_TIME, int64_t{30}},
        {OPEN_AD_ON_OFF, false},
        {OPEN_AD_CAPPING_TIME, int64_t{30}},
        {RATE_OFF, false},
        {LEVEL_SHOW_RATE, int64_t{2}},
    };
    sip::Handle<HandleFireBase> self(this);
    // The fetch waits for this callback, so the defaults are registered before any fetched value
    // can arrive.
    services->remoteConfig().SetDefaultsAsync(defaults, [self] {
        if (HandleFireBase* me = self.get()) me->FetchDataAsync();
    });
}

void HandleFireBase::FetchDataAsync() {
    sdk::Services* services = sdk::Services::Find();
    if (!services) return;
    sip::Handle<HandleFireBase> self(this);
    // A cache expiry of zero: always ask the service.
    services->remoteConfig().FetchAsync(0.0, [self] {
        if (HandleFireBase* me = self.get()) me->FetchComplete();
    });
}

void HandleFireBase::FetchComplete() {
    sdk::Services* services = sdk::Services::Find();
    // After a failed fetch nothing is activated or copied, and FirebaseRemoteData keeps what it
    // held.
    if (!services || services->remoteConfig().lastFetchStatus() != sdk::FetchStatus::Success) return;
    sip::Handle<HandleFireBase> self(this);
    // The activation's result is ignored; the values are copied whether it reports true or false.
    services->remoteConfig().ActivateAsync([self](bool) {
        if (HandleFireBase* me = self.get()) me->ApplyRemoteValues();
    });
}

// The order of the reads decides what survives bad text. If the open-ad capping time is "abc", the
// interstitial time and the open-ad switch are already updated, while the open-ad time, rate
// switch, level rate and push-click switch stay as they were.
void HandleFireBase::ApplyRemoteValues() {
    // A value that does not parse ends the copy there: earlier keys keep their new values, that key
    // and the later ones their previous ones.
    auto interAdsTime = FirebaseToInt(INTER_AD_CAPPING_TIME);
    if (!interAdsTime) return;
    FirebaseRemoteData::SetInterAdsTime(*interAdsTime);
    auto useOpenAds = FirebaseToBool(OPEN_AD_ON_OFF);
    if (!useOpenAds) return;
    FirebaseRemoteData::SetUseOpenAds(*useOpenAds);
    auto openAdsTime = FirebaseToInt(OPEN_AD_CAPPING_TIME);
    if (!openAdsTime) return;
    FirebaseRemoteData::SetOpenAdsTime(*openAdsTime);
    auto rateOff = FirebaseToBool(RATE_OFF);
    if (!rateOff) return;
    FirebaseRemoteData::SetRateOff(*rateOff);
    auto levelShowRate = FirebaseToInt(LEVEL_SHOW_RATE);
    if (!levelShowRate) return;
    FirebaseRemoteData::SetLevelShowRate(*levelShowRate);
    auto pushInterClick = FirebaseToBool(INTER_AD_PUSH_CLICK_ON_OFF);
    if (!pushInterClick) return;
    FirebaseRemoteData::SetPushInterClick(*pushInterClick);
}

// Without services the result is empty text, which both parsers answer with nullopt, so callers
// need no separate check.
std::string HandleFireBase::FirebaseToString(const std::string& key) const {
    sdk::Services* services = sdk::Services::Find();
    return services ? Trim(services->remoteConfig().GetValueAsString(key)) : std::string();
}

std::optional<int> HandleFireBase::FirebaseToInt(const std::string& key) const {
    return IntFromText(FirebaseToString(key));
}

std::optional<bool> HandleFireBase::FirebaseToBool(const std::string& key) const {
    return BoolFromText(FirebaseToString(key));
}

// Takes the sign off first, reads the rest as a 64-bit number and narrows it last. "-12" sets
// negative, reads 12 and returns -12; "30s" is refused because reading stops before the end.
std::optional<int> HandleFireBase::IntFromText(const std::string& trimmed) {
    const char* begin = trimmed.data();
    const char* end = trimmed.data() + trimmed.size();
    bool negative = false;
    // Compares the sign and steps past it in one expression. A plus has to be skipped by hand
    // because from_chars doesn't accept one.
    if (begin != end && (*begin == '+' || *begin == '-')) negative = *begin++ == '-';
    // Catches empty text as well as a lone sign.
    if (begin == end) return std::nullopt;
    // Digits only, within 32 bits once the sign is applied.
    int64_t magnitude = 0;
    auto [stop, ec] = std::from_chars(begin, end, magnitude);
    // Three refusals: no number or one beyond 64 bits, leftover characters, and a negative result,
    // as when "--5" still reads -5 after the first minus is removed.
    if (ec != std::errc() || stop != end || magnitude < 0) return std::nullopt;
    // The sign is applied in 64 bits so that the lowest int gets through: 2147483648 is too large
    // on its own but valid as -2147483648.
    int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// Only the two words count, so "1", "yes" and empty text give nullopt. Spaces are not removed
// here; the caller must have trimmed the text.
std::optional<bool> HandleFireBase::BoolFromText(const std::string& trimmed) {
    std::string text = Lower(trimmed);
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// Prints the copies in FirebaseRemoteData, not the service's current values, so it shows what
// ApplyRemoteValues has stored so far.
void HandleFireBase::DisplayData() {
    sip::Log::Info(std::string("FBDT ") + INTER_AD_CAPPING_TIME + " " +
                   std::to_string(FirebaseRemoteData::INTER_AD_CAPPING_TIME()));
    sip::Log::Info(std::string("FBDT ") + OPEN_AD_ON_OFF + " " +
                   BoolText(FirebaseRemoteData::OPEN_AD_ON_OFF()));
    sip::Log::Info(std::string("FBDT ") + OPEN_AD_CAPPING_TIME + " " +
                   std::to_string(FirebaseRemoteData::OPEN_AD_CAPPING_TIME()));
    sip::Log::Info(std::string("FBDT ") + RATE_OFF + " " + BoolText(FirebaseRemoteData::RATE_OFF()));
    sip::Log::Info(std::string("FBDT ") + LEVEL_SHOW_RATE + " " +
                   std::to_string(FirebaseRemoteData::LEVEL_SHOW_RATE()));
    sip::Log::Info(std::string("FBDT ") + INTER_AD_PUSH_CLICK_ON_OFF + " " +
                   BoolText(FirebaseRemoteData::INTER_AD_PUSH_CLICK_ON_OFF()));
}

// ---- event log --------------------------------------------------------------------------------

void HandleFireBase::Send(const std::string& eventName, const std::vector<Param>& parameters) {
    // Without services the event is dropped, not queued. Callers that log do so first, so a log
    // line doesn't prove that the event was sent.
    if (sdk::Services* services = sdk::Services::Find())
        services->analytics().LogEvent(eventName, parameters);
}

std::string HandleFireBase::Content(const std::string& key, const std::string& value) {
    // The separator follows every pair, so a finished line ends with " || " as well.
    return key + " : " + value + " || ";
}

void HandleFireBase::LogPairs(const std::string& eventName,
                              const std::vector<std::pair<std::string, std::string>>& pairs) {
    // The log line and the parameters grow in the same loop, which keeps their contents and order
    // identical.
    std::string line = "FIREBASE EVENT : " + eventName + " : ";
    std::vector<Param> parameters;
    for (const auto& [k, v] : pairs) {
        line += Content(k, v);
        parameters.push_back(Param::Text(k, v));
    }
    sip::Log::Info(line);
    Send(eventName, parameters);
}

void HandleFireBase::LogEventWithString(const std::string& eventName) {
    sip::Log::Info("FIREBASE EVENT : " + eventName);
    // Calls the service's name-only form directly, as there are no parameters to pass through
    // Send.
    if (sdk::Services* services = sdk::Services::Find()) services->analytics().LogEvent(eventName);
}

void HandleFireBase::LogEventWithParameterString(const std::string& eventName, const std::string& paramKey,
                                                 const std::string& paramValue) {
    // A single pair is logged in this slash-separated layout, not the one LogPairs writes; log
    // searches must allow for both.
    sip::Log::Info("FIREBASE EVENT : " + eventName + " / paramKey:" + paramKey +
                   " / paramValue:" + paramValue);
    Send(eventName, {Param::Text(paramKey, paramValue)});
}

// The number of strings selects the overload. Keys and values alternate, and a swapped pair still
// compiles.
void HandleFireBase::LogEventWithParameterString(const std::string& eventName, const std::string& paramKey1,
                                                 const std::string& paramValue1, const std::string& paramKey2,
                                                 const std::string& paramValue2) {
    LogPairs(eventName, {{paramKey1, paramValue1}, {paramKey2, paramValue2}});
}

void HandleFireBase::LogEventWithParameterString(const std::string& eventName, const std::string& paramKey1,
                                                 const std::string& paramValue1, const std::string& paramKey2,
                                                 const std::string& paramValue2, const std::string& paramKey3,
                                                 const std::string& paramValue3) {
    LogPairs(eventName, {{paramKey1, paramValue1}, {paramKey2, paramValue2}, {paramKey3, paramValue3}});
}

void HandleFireBase::LogEventWithParameterString(const std::string& eventName, const std::string& paramKey1,
                                                 const std::string& paramValue1, const std::string& paramKey2,
                                                 const std::string& paramValue2, const std::string& paramKey3,
                                                 const std::string& paramValue3, const std::string& paramKey4,
                                                 const std::string& paramValue4) {
    LogPairs(eventName, {{paramKey1, paramValue1},
                         {paramKey2, paramValue2},
                         {paramKey3, paramValue3},
                         {paramKey4, paramValue4}});
}

void HandleFireBase::LogEventWithParameterArray(const std::string& eventName,
                                                const std::vector<Param>& param) {
    Send(eventName, param);
}

// Numbers are sent as text, so level 5 arrives as "5"; reports that expect numeric parameters must
// take this into account.
void HandleFireBase::LogEventStart(int level, int current_gold) {
    sip::Log::Info("FIREBASE EVENT START level:" + std::to_string(level) +
                   " / current_gold:" + std::to_string(current_gold));
    Send("level_start", {Param::Text("level", std::to_string(level)),
                         Param::Text("current_gold", std::to_string(current_gold))});
}

void HandleFireBase::LogEventStart(int level, int current_gold, const std::string& playType) {
    sip::Log::Info("FIREBASE EVENT START level:" + std::to_string(level) +
                   " / current_gold:" + std::to_string(current_gold) + " / playType:" + playType);
    // Same event name as the shorter overload, with play_type added, so both kinds of start are
    // counted under one event.
    Send("level_start",
         {Param::Text("level", std::to_string(level)),
          Param::Text("current_gold", std::to_string(current_gold)), Param::Text("play_type", playType)});
}

// The time is passed on exactly as given; its unit is up to the caller.
void HandleFireBase::LogEventComplete(int level, int timeplayed) {
    sip::Log::Info("FIREBASE EVENT Complete level:" + std::to_string(level) +
                   " / timeplayed:" + std::to_string(timeplayed));
    Send("level_complete", {Param::Text("level", std::to_string(level)),
                            Param::Text("timeplayed", std::to_string(timeplayed))});
}

void HandleFireBase::LogEventComplete(int level, int timeplayed, const std::string& playType) {
    sip::Log::Info("FIREBASE EVENT Complete level:" + std::to_string(level) +
                   " / timeplayed:" + std::to_string(timeplayed) + "/ playType:" + playType);
    // Shares its event name with the overload that has no play type.
    Send("level_complete",
         {Param::Text("level", std::to_string(level)), Param::Text("timeplayed", std::to_string(timeplayed)),
          Param::Text("play_type", playType)});
}

// The count comes from the caller; nothing is tallied here.
void HandleFireBase::LogEventFail(int level, int failcount) {
    sip::Log::Info("FIREBASE EVENT Fail level:" + std::to_string(level) +
                   " / failcount:" + std::to_string(failcount));
    Send("level_fail",
         {Param::Text("level", std::to_string(level)), Param::Text("failcount", std::to_string(failcount))});
}

void HandleFireBase::LogEventFail(int level, int failcount, const std::string& playType) {
    sip::Log::Info("FIREBASE EVENT Fail level:" + std::to_string(level) +
                   " / failcount:" + std::to_string(failcount) + "/ playType:" + playType);
    // The play type is an extra parameter of the same event, so failures from both overloads stay
    // together.
    Send("level_fail",
         {Param::Text("level", std::to_string(level)), Param::Text("failcount", std::to_string(failcount)),
          Param::Text("play_type", playType)});
}

}  // namespace game
