#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/Picture.h"
#include "support/ScratchDir.h"

using nlohmann::json;
namespace fs = std::filesystem;
using testsupport::LoadJson;
using testsupport::PlayScript;

namespace {

constexpr double kFrame = 1.0 / 120.0;

// A script that dumps at chosen game times, frame by frame around each instant. Times are seconds
// of the run; the script's first command comes on the first frame.
class TimedScript {
  public:
    std::string text;

    // Dumps "<name>_<i>.json" at `at` - 2 frames ... `at` + 2 frames.
    void DumpAround(const std::string& name, double at) {
        for (int i = -2; i <= 2; ++i) {
            FramesTo(at + i * kFrame);
            text += "dump " + name + "_" + std::to_string(i + 2) + ".json\n";
        }
    }
    void At(double at, const std::string& commands) {
        FramesTo(at);
        text += commands;
    }

  private:
    void FramesTo(double at) {
        int frames = static_cast<int>(std::lround((at - now_) / kFrame));
        if (frames > 0) text += "frames " + std::to_string(frames) + "\n";
        now_ += std::max(0, frames) * kFrame;
    }
    double now_ = kFrame;
};

// The game time at which the loading scene's sequence begins (the same on every launch).
double LoadingStart() {
    testsupport::ScratchDir probe("probe");
    EXPECT_EQ(PlayScript(probe.path(), "probe", "wait 2\ndump probe.json\n"), 0);
    return LoadJson(probe / "probe.json")["loading"]["startedAt"].get<double>();
}

// Across the five dumps around `at` (relative to the loading start) `holds` turns true within one
// frame of `at`: false up to a frame before, true from a frame after.
void ExpectTurnsAt(const fs::path& dir, const std::string& name, double start, double at,
                   const std::function<bool(const json&)>& holds, const std::string& what) {
    bool sawBefore = false, sawAfter = false;
    for (int i = 0; i < 5; ++i) {
        json d = LoadJson(dir / (name + "_" + std::to_string(i) + ".json"));
        ASSERT_TRUE(d.contains("time")) << what << " " << i;
        const double since = d["time"].get<double>() - start;
        if (since <= at - kFrame + 1e-6) {
            sawBefore = true;
            EXPECT_FALSE(holds(d)) << what << ": already at " << since;
        } else if (since >= at + kFrame - 1e-6) {
            sawAfter = true;
            EXPECT_TRUE(holds(d)) << what << ": not yet at " << since;
        }
    }
    EXPECT_TRUE(sawBefore && sawAfter) << what << ": the dumps miss the instant";
}

bool FillAtLeast(const json& d, float level) {
    return !d["loading"].is_null() && d["loading"]["fill"].get<float>() >= level - 1e-6f;
}

}  // namespace

// A cold start without --start: the splash, the loading bar on its curve (faster on the very first
// launch), the iris and the menu; the app-open ad after the second boot and not after the first;
// and one on the return from the background.
TEST(BootRoad, ColdStartsThroughTheLoadingBarAndTheIrisToTheMenu) {
    const double start = LoadingStart();
    ASSERT_NEAR(start, 1.5, 4 * kFrame) << "the splash shows for 1.5 s";
    struct Launch {
        const char* name;
        double seventy, full, appOpen, iris;
        bool showsAppOpen;
    };
    const Launch launches[] = {
        {"first", 2.25, 4.25, 5.25, 5.45, false},
        {"second", 3.25, 6.25, 7.25, 7.45, true},
    };
    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    for (const Launch& l : launches) {
        const std::string n = l.name;
        TimedScript s;
        s.At(start + 1.6, "screenshot " + n + "_loading.png\ndump " + n + "_loading.json\n");
        s.DumpAround(n + "_seventy", start + l.seventy);
        s.DumpAround(n + "_full", start + l.full);
        s.DumpAround(n + "_appopen", start + l.appOpen);
        s.DumpAround(n + "_iris", start + l.iris);
        s.At(start + l.iris + 0.125, "screenshot " + n + "_iris_half.png\ndump " + n + "_iris_half.json\n");
        s.At(start + l.iris + 1.0, "dump " + n + "_menu.json\n");
        if (l.showsAppOpen) s.text += "ads leave\nwait 0.6\n";
        s.text += "background\nframes 2\nforeground\nframes 2\ndump " + n + "_resumed.json\n";
        ASSERT_EQ(PlayScript(dir, n, s.text), 0) << testsupport::Slurp(dir / (n + ".out"));

        json loading = LoadJson(dir / (n + "_loading.json"));
        EXPECT_EQ(loading["scenes"], json::array({"Boot", "Loading", "DontDestroyOnLoad"})) << n;
        EXPECT_GT(loading["loading"]["fill"].get<float>(), 0.1f) << n << ": mid-fill";
        EXPECT_LT(loading["loading"]["fill"].get<float>(), 0.7f) << n << ": mid-fill";
        ExpectTurnsAt(
            dir, n + "_seventy", start, l.seventy, [](const json& d) { return FillAtLeast(d, 0.7f); },
            n + " 70%");
        ExpectTurnsAt(
            dir, n + "_full", start, l.full, [](const json& d) { return FillAtLeast(d, 1.0f); }, n + " full");
        ExpectTurnsAt(
            dir, n + "_iris", start, l.iris, [](const json& d) { return d["iris"]["state"] != "Out"; },
            n + " iris");
        if (l.showsAppOpen)
            ExpectTurnsAt(
                dir, n + "_appopen", start, l.appOpen,
                [](const json& d) { return d["ads"]["fullscreen"] == "appopen"; }, n + " app-open");
        for (int i = 0; i < 5; ++i) {
            json d = LoadJson(dir / (n + "_iris_" + std::to_string(i) + ".json"));
            EXPECT_EQ(d["ads"]["fullscreen"], l.showsAppOpen ? json("appopen") : json(nullptr))
                << n << " " << i;
        }

        // The menu's medium rectangle waits for the loading screen to go: over it, it hides the bar.
        for (const char* phase : {"_full_", "_appopen_", "_iris_"})
            for (int i = 0; i < 5; ++i) {
                json d = LoadJson(dir / (n + phase + std::to_string(i) + ".json"));
                EXPECT_EQ(d["ads"]["mrec"], false) << n << phase << i << ": over the loading screen";
            }

        json half = LoadJson(dir / (n + "_iris_half.json"));
        EXPECT_EQ(half["iris"]["state"], "GoingIn") << n;
        EXPECT_NEAR(half["iris"]["scale"].get<float>(), 15.0f, 10.0f) << n << ": half closed";

        json menu = LoadJson(dir / (n + "_menu.json"));
        EXPECT_EQ(menu["scenes"], json::array({"Home", "DontDestroyOnLoad"})) << n;
        EXPECT_EQ(menu["iris"]["state"], "Out") << n;
        EXPECT_FALSE(menu["iris"]["shown"].get<bool>()) << n;
        EXPECT_EQ(menu["prefs"]["OpenGameCount"], l.showsAppOpen ? 2 : 1) << n;
        EXPECT_EQ(menu["ads"]["mrec"], l.showsAppOpen) << n << ": the menu's own from the second launch on";
        if (!l.showsAppOpen) {
            EXPECT_EQ(menu["popups"], json::array({"popPolicy"}));
        }

        // Back from the background: an app-open ad, on the first launch too.
        EXPECT_EQ(LoadJson(dir / (n + "_resumed.json"))["ads"]["fullscreen"], "appopen") << n;
    }

    // The screenshots: the bar in its frame part filled, the iris a dark ring around a round hole.
    testsupport::Picture loadingShot(dir / "first_loading.png");
    const auto bar = testsupport::FromHex("#f27a93");
    EXPECT_LT(testsupport::ColourDistance(loadingShot.At(200, 1344), bar), 60) << "the filled part";
    EXPECT_GT(testsupport::ColourDistance(loadingShot.At(880, 1344), bar), 60) << "the part still to fill";
    testsupport::Picture iris(dir / "first_iris_half.png");
    const auto dark = testsupport::FromHex("#3a2418");
    EXPECT_LT(testsupport::ColourDistance(iris.At(20, 20), dark), 40) << "the corner is covered";
    EXPECT_GT(testsupport::ColourDistance(iris.At(540, 960), dark), 40) << "the centre shows through";
}

namespace {

// A folder on PATH holding a stand-in for the desktop's network settings program.
class FakeSettingsProgram {
  public:
    explicit FakeSettingsProgram(const fs::path& dir)
        : oldPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        fs::create_directories(dir);
        fs::path program = dir / "nm-connection-editor";
        std::ofstream(program) << "#!/bin/sh\nexit 0\n";
        fs::permissions(program, fs::perms::owner_all);
        setenv("PATH", (dir.string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeSettingsProgram() { setenv("PATH", oldPath_.c_str(), 1); }

  private:
    std::string oldPath_;
};

bool CoverShown(const json& d) {
    const json* cover = testsupport::FindObject(d, "InternetHandler/internetNotAvailableCanvas");
    return cover && (*cover)["activeSelf"].get<bool>();
}

}  // namespace

// Offline, the cover comes within about a second and takes every finger; its button starts the
// desktop's network settings program where there is one (headless runs only record it) and is not
// there where there is none; back online it goes within about a second.
TEST(BootRoad, OfflineCoverHidesTheGameAndTakesEveryTouch) {
    for (bool withProgram : {true, false}) {
        testsupport::ScratchDir scratch;
        const fs::path& dir = scratch.path();
        std::optional<FakeSettingsProgram> program;
        if (withProgram) program.emplace(dir / "bin");
        const std::string script = R"(wait 8.5
press popPolicy/closeButtons_0
wait 0.6
network off
frames 1
dump off_0.json
wait 1.05
dump off_1.json
screenshot offline.png
press buttonPlay
wait 0.6
dump pressed.json
)" + std::string(withProgram ? "press buttonNetworkSettings\nframes 2\ndump settings.json\n" : "") +
                                   R"(network on
wait 1.05
dump on.json
press buttonPlay
wait 0.3
dump played.json
)";
        ASSERT_EQ(PlayScript(dir, "offline", script), 0) << testsupport::Slurp(dir / "offline.out");
        EXPECT_FALSE(CoverShown(LoadJson(dir / "off_0.json"))) << withProgram;
        json off = LoadJson(dir / "off_1.json");
        EXPECT_TRUE(CoverShown(off)) << withProgram;
        EXPECT_EQ(off["network"], false);
        EXPECT_EQ(testsupport::FindObject(off, "buttonNetworkSettings") != nullptr, withProgram);

        // Nothing behind the cover took the press: no interstitial, no recipe choice.
        json pressed = LoadJson(dir / "pressed.json");
        EXPECT_TRUE(pressed["popups"].empty()) << withProgram;
        EXPECT_EQ(pressed["ads"]["fullscreen"], nullptr) << withProgram;
        if (withProgram) {
            EXPECT_EQ(LoadJson(dir / "settings.json")["settingsOpened"],
                      json::array({"nm-connection-editor"}));
        }

        json on = LoadJson(dir / "on.json");
        EXPECT_FALSE(CoverShown(on)) << withProgram;
        EXPECT_EQ(LoadJson(dir / "played.json")["ads"]["fullscreen"], "interstitial") << withProgram;
        EXPECT_EQ(LoadJson(dir / "on.json")["settingsOpened"].size(), withProgram ? 1u : 0u);
        if (withProgram) {
            testsupport::Picture shot(dir / "offline.png");
            EXPECT_LT(testsupport::ColourDistance(shot.At(40, 300), testsupport::FromHex("#fff4ec")), 30);
        }
    }
}

namespace {

// A file's records as "event key=value ..." (revenue reports as "revenue NETWORK AMOUNT CURRENCY
// key=value ..."), with each record's launch number in front.
std::vector<std::string> Records(const fs::path& file) {
    std::vector<std::string> out;
    for (const json& r : testsupport::LoadJsonLines(file)) {
        std::string line = std::to_string(r.value("launch", -1)) + " ";
        const json* pairs = nullptr;
        if (r.contains("revenue")) {
            const json& rev = r["revenue"];
            line += "revenue " + rev["network"].get<std::string>() + " " +
                    rev["mediation"].get<std::string>() + " " + rev["amount"].dump() + " " +
                    rev["currency"].get<std::string>();
            pairs = &rev["values"];
        } else {
            line += r["event"].get<std::string>();
            pairs = r.contains("params") ? &r["params"] : &r["values"];
        }
        for (const json& p : *pairs) {
            std::string value = p[1].is_string() ? p[1].get<std::string>() : p[1].dump();
            line += " " + p[0].get<std::string>() + "=" + value;
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace

// One session through the boot: Play with its interstitial (closed early), recipe 1, the straw menu
// and a locked straw unlocked by a rewarded video, back to the menu. Every event reaches its file in
// order with its parameters, and each paid impression (banner, interstitial, rewarded, MREC) is
// reported once to each service. A second launch adds its records behind the first's.
TEST(BootRoad, ASessionsAnalyticsAndAttributionRecords) {
    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    const std::string script = R"(wait 8.5
press popPolicy/closeButtons_0
wait 0.6
press buttonPlay
wait 0.3
ads leave
wait 0.6
press Item_Boba_1
wait 0.6
press buttonStraw
wait 0.4
press Item_Straw_5
wait 0.3
ads finish
wait 0.6
dump unlocked.json
press buttonBack
wait 0.6
)";
    ASSERT_EQ(PlayScript(dir, "session", script), 0) << testsupport::Slurp(dir / "session.out");
    EXPECT_EQ(LoadJson(dir / "unlocked.json")["prefs"]["DataLockedStraws"], "7");
    const std::string impression = " ad_platform=AppLovin ad_source=LocalTestNetwork ad_unit_name=";
    EXPECT_EQ(
        Records(dir / "analytics.jsonl"),
        (std::vector<std::string>{
            "0 ad_open_load placement=",
            "0 ad_banner_load placement=",
            "0 ad_banner_show placement=",
            "0 ad_mrec_load placement=",
            "0 ad_mrec_show placement=",
            "0 open_app =",
            "0 ad_impression" + impression + "local-test-banner ad_format= value=0.0002 currency=USD",
            "0 ad_inter_load",
            "0 Home_btn_play_tap =",
            "0 ad_inter_show",
            "0 ad_impression" + impression + "local-test-interstitial ad_format= value=0.005 currency=USD",
            "0 Home_btn_boba_tap item_id=1",
            "0 ad_inter_load",
            "0 Gameplay_btn_straw_tap =",
            "0 Gameplay_btn_straw_tap item_id=5",
            "0 ad_reward_show placement=",
            "0 ad_impression" + impression + "local-test-rewarded ad_format= value=0.01 currency=USD",
            "0 ad_reward_complete placement=",
            "0 Gameplay_btn_back_tap =",
            "0 ad_impression" + impression + "local-test-mrec ad_format= value=0.0005 currency=USD",
        }));
    const std::string revenue = "0 revenue LocalTestNetwork ApplovinMax ";
    EXPECT_EQ(Records(dir / "attribution.jsonl"),
              (std::vector<std::string>{
                  revenue + "0.0002 USD ad_format= ad_unit_name=local-test-banner",
                  "0 af_inters_call_show",
                  "0 af_inters_passed_capping_time",
                  "0 af_inters_available",
                  "0 af_inters_displayed",
                  revenue + "0.005 USD ad_format= ad_unit_name=local-test-interstitial",
                  "0 af_inters_call_show",  // recipe 1 within the capping interval
                  "0 af_rewarded_call_show",
                  "0 af_rewarded_available",
                  "0 af_rewarded_ad_displayed",
                  revenue + "0.01 USD ad_format= ad_unit_name=local-test-rewarded",
                  "0 af_rewarded_ad_completed",
                  revenue + "0.0005 USD ad_format= ad_unit_name=local-test-mrec",
              }));

    // The next launch appends under its own number.
    const size_t firstLaunch = Records(dir / "analytics.jsonl").size();
    ASSERT_EQ(PlayScript(dir, "again", "wait 9\n"), 0) << testsupport::Slurp(dir / "again.out");
    std::vector<std::string> both = Records(dir / "analytics.jsonl");
    ASSERT_GT(both.size(), firstLaunch);
    for (size_t i = firstLaunch; i < both.size(); ++i) EXPECT_EQ(both[i].substr(0, 2), "1 ") << both[i];
    EXPECT_NE(std::find(both.begin() + firstLaunch, both.end(), "1 open_app ="), both.end());
}
