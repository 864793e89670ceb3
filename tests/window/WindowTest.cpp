#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "sdk/ads/AdLayout.h"
#include "support/GameRun.h"
#include "support/Picture.h"
#include "support/ScratchDir.h"

using namespace std::string_literals;
namespace fs = std::filesystem;
using testsupport::Picture;
using testsupport::Pixel;

namespace {

bool OnPath(const char* tool) {
    return std::system(("command -v "s + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts sipstudio with `args` in a window on a virtual display, runs `steps` against it (shell
// lines that may use $D for `dir`, and $X $Y $WIDTH $HEIGHT for the window's place on the display),
// then interrupts it. Empty when it ran; otherwise the reason it could not.
std::string DriveWindow(const fs::path& dir, const std::string& args, const std::string& steps) {
    for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", "import"})
        if (!OnPath(tool)) return tool + " is not installed"s;
    fs::path script = dir / "drive.sh";
    std::ofstream(script) << R"SH(set -u
D="$1"; SIP="$2"; shift 2
"$SIP" "$@" --data-dir "$D/data" >"$D/game.out" 2>&1 &
PID=$!
WID=$(timeout 20 xdotool search --sync --name "Sip Studio" | head -1)
if [ -z "$WID" ]; then echo nowindow >"$D/fail.txt"; kill $PID; exit 0; fi
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$WID")"
echo "$X $Y $WIDTH $HEIGHT" >"$D/geometry.txt"
)SH" << steps << R"SH(
kill -TERM $PID
wait $PID
echo $? >"$D/status.txt"
)SH";
    // The display libraries keep a little memory to the end; that is theirs, not the game's.
    std::string cmd =
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 90 xvfb-run -a -s "
        "'-screen 0 720x1100x24' bash " +
        script.string() + " " + dir.string() + " " + SIP_TEST_BINARY_DIR + "/sipstudio " + args + " >" +
        (dir / "xvfb.out").string() + " 2>&1";
    int raw = std::system(cmd.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0 || fs::exists(dir / "fail.txt")) {
        std::ifstream why(dir / "xvfb.out");
        std::stringstream s;
        s << why.rdbuf();
        return "no virtual display: " + s.str();
    }
    return {};
}

// Where the game's 1080x1920 screen sits on the display: centred in the window, scaled to fit.
struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
    float scale = 1.0f;
    int ox = 0, oy = 0;
    explicit Placement(const fs::path& geometry) {
        std::ifstream(geometry) >> x >> y >> w >> h;
        scale = std::min(w / 1080.0f, h / 1920.0f);
        ox = x + int((w - 1080 * scale) / 2);
        oy = y + int((h - 1920 * scale) / 2);
    }
    // Screen pixel (top-left origin) to display pixel.
    int X(float sx) const { return ox + int(sx * scale); }
    int Y(float sy) const { return oy + int(sy * scale); }
};

// In a real window on a virtual display: a held mouse button shows the finger's marker where the
// pointer is, an arrow key tilts the phone and shows the tilt dial, and an interrupt quits cleanly.
TEST(WindowTest, ClickAndHoldShowsAMarkerAndArrowKeysTilt) {
    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    std::string skip = DriveWindow(dir, "--show-touches", R"SH(
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) mousedown 1
sleep 0.6
import -window root "$D/held.png"
xdotool keydown Right
sleep 0.6
xdotool keyup Right
sleep 0.3
import -window root "$D/tilted.png"
xdotool mouseup 1
sleep 0.5
import -window root "$D/released.png"
)SH");
    if (!skip.empty()) GTEST_SKIP() << skip;

    int x = 0, y = 0, w = 0, h = 0;
    std::ifstream(dir / "geometry.txt") >> x >> y >> w >> h;
    ASSERT_GT(w, 0);
    int status = -1;
    std::ifstream(dir / "status.txt") >> status;
    // Ended by SIGTERM: saved, and the status says it was interrupted.
    EXPECT_EQ(status, 128 + SIGTERM) << "the game did not quit cleanly on an interrupt";
    EXPECT_TRUE(fs::exists(dir / "data" / "prefs.json"));

    Picture held(dir / "held.png"), tilted(dir / "tilted.png"), released(dir / "released.png");
    ASSERT_TRUE(held && tilted && released);
    const int cx = x + w / 2, cy = y + h / 2;
    // Finger 0's marker: pink over the game, gone once the finger lifts.
    auto distance = testsupport::ColourDistance;
    Pixel m = held.At(cx, cy);
    EXPECT_GT(m.r, 180);
    EXPECT_LT(m.g, 120);
    EXPECT_GT(m.b, 100);
    Pixel gone = released.At(cx, cy);
    EXPECT_GT(distance(m, gone), 120);

    // The tilt dial in the top-right corner of the screen (its hub at screen pixel (1000, 1840)).
    Placement on(dir / "geometry.txt");
    const int hubX = on.X(1000), hubY = on.Y(1920 - 1840);
    Pixel hubBefore = held.At(hubX, hubY), hub = tilted.At(hubX, hubY);
    EXPECT_GT(distance(hubBefore, hub), 150);  // the dial appears while the phone is tilted
}

// Holding the mouse on the one-tap dispenser pours the recipe's colour into its cup.
TEST(WindowTest, HoldingTheMouseOnTheTapFillsTheCup) {
    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    // The tap's handle at screen pixel (540, 235), placed like the game's screen in its window.
    std::string skip = DriveWindow(dir, "--start boba --recipe 1", R"SH(
read TX TY <<<"$(awk -v x=$X -v y=$Y -v w=$WIDTH -v h=$HEIGHT 'BEGIN { s = w / 1080; if (h / 1920 < s) s = h / 1920;
  printf "%d %d", x + (w - 1080 * s) / 2 + 540 * s, y + (h - 1920 * s) / 2 + 235 * s }')"
sleep 0.5
import -window root "$D/before.png"
xdotool mousemove $TX $TY mousedown 1
sleep 4
xdotool mouseup 1
sleep 1.5
import -window root "$D/after.png"
)SH");
    if (!skip.empty()) GTEST_SKIP() << skip;

    int status = -1;
    std::ifstream(dir / "status.txt") >> status;
    EXPECT_EQ(status, 128 + SIGTERM);
    Placement on(dir / "geometry.txt");
    ASSERT_GT(on.w, 0);
    Picture before(dir / "before.png"), after(dir / "after.png");
    ASSERT_TRUE(before && after);

    // Recipe 1's colour, seen through the glass.
    const Pixel tea = testsupport::FromHex("#c8996b");
    // A grid inside the first cup, between its floor and the height a few seconds of pouring reach.
    int points = 0, teaBefore = 0, teaAfter = 0;
    for (int sy = 1150; sy <= 1370; sy += 44)
        for (int sx = 440; sx <= 640; sx += 40) {
            ++points;
            teaBefore += testsupport::ColourDistance(before.At(on.X(sx), on.Y(sy)), tea) <= 60;
            teaAfter += testsupport::ColourDistance(after.At(on.X(sx), on.Y(sy)), tea) <= 60;
        }
    EXPECT_LE(teaBefore, points / 10) << "the cup looked filled before the pour";
    EXPECT_GE(teaAfter, points * 7 / 10) << "only " << teaAfter << " of " << points << " points show the tea";
}

// Real mouse clicks in the window: the policy's button, the menu's play button, the test
// interstitial's close control when one shows, recipe 1, the topping toggle and topping 1. Where
// each one is comes from a headless run of the same screen.
TEST(WindowTest, ClicksThroughTheMenuARecipeAndATopping) {
    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    // The boot road reaches the menu after about 7.5 s.
    ASSERT_EQ(testsupport::PlayScript(dir, "where", R"(wait 8.5
dump policy.json
press popPolicy/closeButtons_0
wait 0.6
dump menu.json
press buttonPlay
wait 0.3
ads leave
wait 0.6
dump recipes.json
press Item_Boba_1
wait 0.6
press buttonTopping
wait 0.5
dump play.json
)"),
              0)
        << testsupport::Slurp(dir / "where.out");
    // Screen pixels (top-left origin) of a button's centre in a dump.
    auto centre = [&](const char* dump, const std::string& suffix) {
        nlohmann::json d = testsupport::LoadJson(dir / dump);
        for (const nlohmann::json& b : d["buttons"])
            if (b["path"].get<std::string>().ends_with(suffix))
                return std::pair<int, int>(int(b["rect"][0].get<float>() + b["rect"][2].get<float>() / 2),
                                           int(b["rect"][1].get<float>() + b["rect"][3].get<float>() / 2));
        ADD_FAILURE() << suffix << " not in " << dump;
        return std::pair<int, int>(0, 0);
    };
    sdk::AdScreenState fullscreen;
    fullscreen.fullscreen = sdk::AdScreenState::Fullscreen{};
    sip::Rect close = sdk::AdLayout::For(fullscreen, {1080, 1920}, {0, 0, 1080, 1920}).closeControl;
    std::vector<std::pair<int, int>> clicks = {
        centre("policy.json", "popPolicy/closeButtons_0"),
        centre("menu.json", "buttonPlay"),
        {int(close.x + close.w / 2), int(1920 - close.y - close.h / 2)},
        centre("recipes.json", "Item_Boba_1"),
        centre("play.json", "buttonTopping"),
        centre("play.json", "Item_Topping_1"),
    };
    std::string steps = R"SH(click() {
  read TX TY <<<"$(awk -v x=$X -v y=$Y -v w=$WIDTH -v h=$HEIGHT -v sx=$1 -v sy=$2 'BEGIN { s = w / 1080;
    if (h / 1920 < s) s = h / 1920; printf "%d %d", x + (w - 1080 * s) / 2 + sx * s, y + (h - 1920 * s) / 2 + sy * s }')"
  xdotool mousemove $TX $TY mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep $3
}
sleep 9
)SH";
    const char* pauses[] = {"0.8", "1.0", "1.0", "1.2", "0.8", "1.5"};
    for (size_t i = 0; i < clicks.size(); ++i)
        steps += "click " + std::to_string(clicks[i].first) + " " + std::to_string(clicks[i].second) + " " +
                 pauses[i] + "\n";
    steps += "import -window root \"$D/play.png\"\n";
    std::string skip = DriveWindow(dir, "", steps);
    if (!skip.empty()) GTEST_SKIP() << skip;

    int status = -1;
    std::ifstream(dir / "status.txt") >> status;
    EXPECT_EQ(status, 128 + SIGTERM);  // ended by the driver's SIGTERM, after saving
    std::vector<std::string> taps;
    for (const nlohmann::json& e : testsupport::LoadJsonLines(dir / "data" / "analytics.jsonl")) {
        std::string name = e.value("event", "");
        if (name.rfind("ad_", 0) == 0) continue;
        taps.push_back(name + (e["params"][0][1].get<std::string>().empty()
                                   ? ""
                                   : " " + e["params"][0][1].get<std::string>()));
    }
    EXPECT_EQ(taps, (std::vector<std::string>{"open_app", "Home_btn_play_tap", "Home_btn_boba_tap 1",
                                              "Gameplay_btn_topping_tap", "Gameplay_btn_topping_tap 1"}));
    EXPECT_EQ(testsupport::LoadJson(dir / "data" / "prefs.json")["DataIsFirstSession"], 0);
}

// --fullscreen on a display without a window manager: the window covers the whole display with the
// portrait picture letterboxed in it, a click lands where it is aimed, and F11 goes back to the
// window and to fullscreen again.
TEST(WindowTest, FullscreenCoversADisplayWithoutAWindowManagerAndF11TogglesIt) {
    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    // The display is 720x1100: the 1080x1920 picture is 619 pixels wide, centred, bars beside it.
    std::string skip = DriveWindow(dir, "--fullscreen", R"SH(
sleep 10
import -window root "$D/policy.png"
xdotool mousemove 360 800 click 1
sleep 1.5
import -window root "$D/menu.png"
xdotool key F11
sleep 0.8
xdotool getwindowgeometry --shell "$WID" | tr '\n' ' ' >"$D/windowed.txt"
xdotool key F11
sleep 0.8
xdotool getwindowgeometry --shell "$WID" | tr '\n' ' ' >"$D/again.txt"
)SH");
    if (!skip.empty()) GTEST_SKIP() << skip;

    int x = -1, y = -1, w = 0, h = 0;
    std::ifstream(dir / "geometry.txt") >> x >> y >> w >> h;
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, 720, 1100}));
    Picture policy(dir / "policy.png"), menu(dir / "menu.png");
    ASSERT_TRUE(policy && menu);
    for (int barX : {20, 700}) EXPECT_LT(policy.At(barX, 550).r + policy.At(barX, 550).g, 30) << barX;
    // The privacy note's OK button was hit: the note and the dimming behind it are gone.
    for (auto [px, py] : {std::pair{640, 60}, std::pair{80, 1000}})
        EXPECT_GT(testsupport::ColourDistance(policy.At(px, py), menu.At(px, py)), 150) << px << "," << py;
    const std::string windowed = testsupport::Slurp(dir / "windowed.txt");
    EXPECT_NE(windowed.find("WIDTH=540 HEIGHT=960"), std::string::npos) << windowed;
    const std::string again = testsupport::Slurp(dir / "again.txt");
    EXPECT_NE(again.find("X=0 Y=0 WIDTH=720 HEIGHT=1100"), std::string::npos) << again;
}

}  // namespace
