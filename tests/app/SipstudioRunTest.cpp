#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/ContentMirror.h"
#include "support/ScratchDir.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs sipstudio with `args` (standard error captured), headless drivers only; `env` adds
// variables ("NAME=value ...").
Outcome Sipstudio(const std::string& args, const fs::path& errFile, const std::string& env = "") {
    std::string cmd = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "s + env + " " + SIP_TEST_BINARY_DIR +
                      "/sipstudio " + args + " >/dev/null 2>" + errFile.string();
    int raw = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SipstudioRunTest : public ::testing::Test {
  protected:
    Outcome Go(const std::string& args) { return Sipstudio(args, dir / "stderr.txt"); }
    fs::path Write(const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
};

TEST_F(SipstudioRunTest, HeadlessRunLeavesStoreAndLogInAFreshDataFolder) {
    fs::path data = dir / "new" / "data";
    Outcome r = Go("--headless --data-dir " + data.string());
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(data / "prefs.json"));
    ASSERT_TRUE(fs::exists(data / "game.log"));
    EXPECT_TRUE(nlohmann::json::parse(Slurp(data / "prefs.json")).is_object());
}

TEST_F(SipstudioRunTest, BadFlagExitsWithTwoAndOneLine) {
    Outcome r = Go("--headless --frobnicate");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "sipstudio: The following argument was not expected: --frobnicate\n");
}

TEST_F(SipstudioRunTest, ScriptRunsToItsEndThenQuitsWithZero) {
    fs::path script = Write("ok.txt", "# a short run\nframes 3\nwait 0.5\ndump state.json\n");
    Outcome r = Go("--headless --data-dir " + dir.string() + " --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.err;
    auto state = nlohmann::json::parse(Slurp(dir / "state.json"));
    // The first frame, three more, then half a second at 1/120 s.
    EXPECT_EQ(state["frame"].get<int>(), 1 + 3 + 60);
    EXPECT_TRUE(state.contains("objects"));
}

TEST_F(SipstudioRunTest, FailingCommandStopsWithOneNamingFileAndLine) {
    fs::path script = Write("bad.txt", "frames 1\npress buttonNowhere\ndump never.json\n");
    Outcome r = Go("--headless --data-dir " + dir.string() + " --script " + script.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(script.string() + ":2: press: no active object named 'buttonNowhere'"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir / "never.json"));
}

TEST_F(SipstudioRunTest, UnknownCommandFailsBeforeTheGameRuns) {
    fs::path script = Write("typo.txt", "frames 1\nfrobnicate\n");
    Outcome r = Go("--headless --data-dir " + dir.string() + " --script " + script.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, script.string() + ":2: unknown command 'frobnicate'\n");
}

// Broken content stops the start before the first frame: status 2 and one line naming the file
// and the field, never an abort.
TEST_F(SipstudioRunTest, BrokenContentExitsWithTwoAndOneLine) {
    struct Case {
        std::string file, pointer;
        nlohmann::json value;  // discarded: the file is removed
        std::string error;     // after "FILE: "
    } cases[] = {
        {"art/boba/cups/cups.json", "", nlohmann::json(nlohmann::json::value_t::discarded),
         "field '-': the file is missing or unreadable"},
        {"art/boba/cups/cups.json", "/cups/2/back", 7, "field 'cups.2.back': not a text"},
        {"art/boba/dispenser/dispensers.json", "/assemblies/TubeTwo/taps/1/nozzle", nlohmann::json::array(),
         "field 'assemblies.TubeTwo.taps.1.nozzle': not a pair [x, y]"},
        {"art/art.json", "/pictures", nlohmann::json::array(), "field 'pictures': not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " " + c.pointer);
        testsupport::ContentMirror content;
        if (c.value.is_discarded())
            content.Remove(c.file);
        else
            content.Patch(c.file, c.pointer, c.value);
        Outcome r = Sipstudio("--headless --data-dir " + dir.string(), dir / "stderr.txt",
                              "SIP_CONTENT_DIR=" + content.root().string());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "[error] content error: " + content.File(c.file) + ": " + c.error + "\n");
    }
}

// A catalogue whose ids skip one would show the wrong cup: refused at start.
TEST_F(SipstudioRunTest, CatalogueWithAGapInItsIdsExitsWithTwo) {
    testsupport::ContentMirror content;
    content.Patch("catalogue/boba_cups.json", "/items/2/id", 4);
    Outcome r = Sipstudio("--headless --data-dir " + dir.string(), dir / "stderr.txt",
                          "SIP_CONTENT_DIR=" + content.root().string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "[error] catalogue error: " + content.File("catalogue/boba_cups.json") +
                         ": item 'Cup_03': field 'id': ids run 1, 2, 3 in list order: expected 3, found 4\n");
}

TEST_F(SipstudioRunTest, NoDisplaySuggestsHeadless) {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "s + SIP_TEST_BINARY_DIR +
                      "/sipstudio --data-dir " + dir.string() + " 2>" + (dir / "err.txt").string();
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_NE(WEXITSTATUS(raw), 0);
    std::string err = Slurp(dir / "err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

}  // namespace
