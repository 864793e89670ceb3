#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sdk/ads/AdLayout.h"
#include "support/GameRun.h"
#include "support/Picture.h"
#include "support/ScratchDir.h"

using nlohmann::json;
namespace fs = std::filesystem;
using testsupport::FindObject;
using testsupport::LoadJson;
using testsupport::PlayScript;

namespace {

// First launch to the bubble-tea mode with the first recipe: the banner shows under the play screen.
const std::string kToBubbleTea = R"(wait 8.5
press popPolicy/closeButtons_0
wait 0.6
press buttonPlay
wait 0.3
ads leave
wait 0.6
press Item_Boba_1
wait 1.5
)";

bool ActiveSelf(const json& dump, const std::string& suffix) {
    const json* o = FindObject(dump, suffix);
    return o && (*o)["activeSelf"].get<bool>();
}

// The photos under their final names (temporaries left aside).
std::vector<fs::path> Photos(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir / "photos", ec)) return out;
    for (auto& e : fs::directory_iterator(dir / "photos"))
        if (e.path().extension() == ".png") out.push_back(e.path());
    return out;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The picture's pixels that differ from `other`'s in `box` (top-left origin), of those in the box.
double DifferentShare(const testsupport::Picture& a, const testsupport::Picture& b, sip::Rect box) {
    int differ = 0, all = 0;
    for (int y = int(box.y); y < int(box.y + box.h); ++y)
        for (int x = int(box.x); x < int(box.x + box.w); ++x, ++all)
            differ += testsupport::ColourDistance(a.At(x, y), b.At(x, y)) > 0;
    return all ? double(differ) / all : 0.0;
}

}  // namespace

// The photo shows the drink scene alone: the banner, the frame counter and the touch markers on the
// screen are not in it, nor the toolbar. The same scene photographed with none of them on screen
// gives the same picture.
TEST(PhotoScenario, ShowsTheDrinkSceneOnly) {
    testsupport::ScratchDir busy, plain;
    const std::string marks = "key down F3\nframes 1\nkey up F3\ndown 1 540 1500\nframes 2\n";
    const std::string shoot = "screenshot frame.png\npress buttonPhoto\nframes 3\ndump photo.json\n";
    ASSERT_EQ(PlayScript(busy.path(), "photo", kToBubbleTea + marks + shoot, "--show-touches"), 0)
        << testsupport::Slurp(busy.path() / "photo.out");
    ASSERT_EQ(PlayScript(plain.path(), "photo", "ads fill banner off\n" + kToBubbleTea + "frames 3\n" + shoot), 0)
        << testsupport::Slurp(plain.path() / "photo.out");

    json dump = LoadJson(busy.path() / "photo.json");
    ASSERT_EQ(dump["ads"]["banner"], true);
    ASSERT_EQ(LoadJson(plain.path() / "photo.json")["ads"]["banner"], false);
    std::vector<fs::path> shots = Photos(busy.path()), plainShots = Photos(plain.path());
    ASSERT_EQ(shots.size(), 1u);
    ASSERT_EQ(plainShots.size(), 1u);
    testsupport::Picture photo(shots[0]), reference(plainShots[0]), frame(busy.path() / "frame.png");
    ASSERT_TRUE(photo && reference && frame);
    ASSERT_EQ(photo.width(), frame.width());
    ASSERT_EQ(photo.height(), frame.height());

    const float w = float(photo.width()), h = float(photo.height());
    sdk::AdScreenState state;
    state.banner.shown = true;
    sdk::AdLayout ads = sdk::AdLayout::For(state, {w, h}, {0.0f, 0.0f, w, h});
    const sip::Rect strip{ads.bannerStrip.x, h - ads.bannerStrip.y - ads.bannerStrip.h, ads.bannerStrip.w,
                          ads.bannerStrip.h};
    // The banner is on the screen, and not in the photo.
    EXPECT_GT(DifferentShare(frame, photo, strip), 0.5);
    EXPECT_EQ(DifferentShare(photo, reference, {0, 0, w, h}), 0.0);
}

// One photo per tap, however many fingers lift from the button in the same frame; the note says
// where it went.
TEST(PhotoScenario, TwoFingersInOneFrameTakeOnePhoto) {
    testsupport::ScratchDir dir;
    const std::string tap = "down 0 buttonPhoto\ndown 1 buttonPhoto\nframes 2\nup 0\nup 1\nframes 3\n"
                            "dump photo.json\nwait 2\n";
    ASSERT_EQ(PlayScript(dir.path(), "photo", kToBubbleTea + tap), 0) << testsupport::Slurp(dir.path() / "photo.out");
    EXPECT_EQ(Photos(dir.path()).size(), 1u);
    std::string log = testsupport::Slurp(dir.path() / "game.log");
    EXPECT_EQ(Count(log, "Photo saved"), 1) << log;
    json dump = LoadJson(dir.path() / "photo.json");
    EXPECT_TRUE(ActiveSelf(dump, "panelGameplayNormal/PhotoNote"));
    const json* where = FindObject(dump, "PhotoNote/Detail");
    ASSERT_NE(where, nullptr);
}

namespace {

struct Fault {
    const char* name;
    // Prepares the data folder; the command that runs the game under the fault ("" for none), or
    // a reason to skip.
    std::function<std::string(const fs::path& dir, std::string& skip)> setUp;
};

bool Runs(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

class PhotoFault : public testing::TestWithParam<Fault> {};

// A photo that cannot be written is never announced as saved: the failure note shows, nothing is
// left under a photo's name, and the run goes on.
TEST_P(PhotoFault, IsReportedAndLeavesNoFile) {
    testsupport::ScratchDir dir;
    std::string skip;
    std::string wrapper = GetParam().setUp(dir.path(), skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    const std::string tap = "press buttonPhoto\nframes 3\ndump photo.json\nwait 2\ndump later.json\n";
    ASSERT_EQ(PlayScript(dir.path(), "photo", kToBubbleTea + tap, "", 1, wrapper), 0)
        << testsupport::Slurp(dir.path() / "photo.out");
    std::string log = testsupport::Slurp(dir.path() / "game.log");
    EXPECT_EQ(Count(log, "Photo saved"), 0) << log;
    EXPECT_EQ(Count(log, "The photo could not be saved"), 1) << log;
    json dump = LoadJson(dir.path() / "photo.json");
    EXPECT_TRUE(ActiveSelf(dump, "panelGameplayNormal/PhotoFailedNote"));
    EXPECT_FALSE(ActiveSelf(dump, "panelGameplayNormal/PhotoNote"));
    EXPECT_FALSE(ActiveSelf(LoadJson(dir.path() / "later.json"), "panelGameplayNormal/PhotoFailedNote"));
    // Whatever is in the folder now is no photo of ours: no file, no temporary.
    std::error_code ec;
    for (const char* folder : {"photos", "elsewhere"})
        if (fs::is_directory(dir.path() / folder, ec) && !fs::is_symlink(dir.path() / folder))
            for (auto& e : fs::directory_iterator(dir.path() / folder))
                ADD_FAILURE() << "left behind: " << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Photo, PhotoFault,
    testing::Values(
        // A full disk: the photos folder is a 64 KiB file system, too small for the picture.
        Fault{"DiskFull",
              [](const fs::path& dir, std::string& skip) -> std::string {
                  if (!Runs("unshare -rm sh -c 'mount -t tmpfs -o size=64k none /tmp'")) {
                      skip = "no small file system can be mounted here (unshare -rm with a tmpfs)";
                      return {};
                  }
                  fs::create_directories(dir / "photos");
                  return "unshare -rm sh -c 'mount -t tmpfs -o size=64k none \"$1\"/photos && shift && exec \"$@\"' "
                         "sh " +
                         dir.string() + " ";
              }},
        // A photos folder nobody may write to, the system administrator included.
        Fault{"ReadOnlyFolder",
              [](const fs::path& dir, std::string&) -> std::string {
                  fs::create_directories(dir / "photos");
                  ::chmod((dir / "photos").c_str(), 0555);
                  return ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search -- " : "";
              }},
        // A photos folder that leads elsewhere is not followed.
        Fault{"LinkedFolder",
              [](const fs::path& dir, std::string&) -> std::string {
                  fs::create_directories(dir / "elsewhere");
                  fs::create_directory_symlink(dir / "elsewhere", dir / "photos");
                  return {};
              }}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });
