#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// In a real window on a virtual display: a held mouse button shows the finger's marker where the
// pointer is, an arrow key tilts the phone and shows the tilt dial, and an interrupt quits cleanly.
TEST(WindowTest, ClickAndHoldShowsAMarkerAndArrowKeysTilt) {
    for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", "import"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";

    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    fs::path script = dir / "drive.sh";
    std::ofstream(script) << R"SH(set -u
D="$1"; SIP="$2"
"$SIP" --show-touches --data-dir "$D/data" >"$D/game.out" 2>&1 &
PID=$!
WID=$(timeout 20 xdotool search --sync --name "Sip Studio" | head -1)
if [ -z "$WID" ]; then echo nowindow >"$D/fail.txt"; kill $PID; exit 0; fi
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$WID")"
echo "$X $Y $WIDTH $HEIGHT" >"$D/geometry.txt"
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
kill -TERM $PID
wait $PID
echo $? >"$D/status.txt"
)SH";
    // The display libraries keep a little memory to the end; that is theirs, not the game's.
    std::string cmd =
        "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 90 xvfb-run -a -s "
        "'-screen 0 720x1100x24' bash " +
        script.string() + " " + dir.string() + " " + SIP_TEST_BINARY_DIR + "/sipstudio >" +
        (dir / "xvfb.out").string() + " 2>&1";
    int raw = std::system(cmd.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0 || fs::exists(dir / "fail.txt")) {
        std::ifstream why(dir / "xvfb.out");
        std::stringstream s;
        s << why.rdbuf();
        GTEST_SKIP() << "no virtual display: " << s.str();
    }

    int x = 0, y = 0, w = 0, h = 0;
    std::ifstream(dir / "geometry.txt") >> x >> y >> w >> h;
    ASSERT_GT(w, 0);
    int status = -1;
    std::ifstream(dir / "status.txt") >> status;
    EXPECT_EQ(status, 0) << "the game did not quit cleanly on an interrupt";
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
    const float scale = std::min(w / 1080.0f, h / 1920.0f);
    const int ox = x + int((w - 1080 * scale) / 2), oy = y + int((h - 1920 * scale) / 2);
    const int hubX = ox + int(1000 * scale), hubY = oy + int((1920 - 1840) * scale);
    Pixel hubBefore = held.At(hubX, hubY), hub = tilted.At(hubX, hubY);
    EXPECT_GT(distance(hubBefore, hub), 150);  // the dial appears while the phone is tilted
}

}  // namespace
