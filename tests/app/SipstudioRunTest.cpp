#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "support/ContentMirror.h"
#include "support/ScratchDir.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// status stays -1 unless the process exited normally; real exit statuses run from 0 to 255, so -1
// matches none of them.
struct Outcome {
    int status = -1;
    std::string err;
};

// Runs sipstudio with `args` (standard error captured), headless drivers only; `env` adds
// variables ("NAME=value ...").
Outcome Sipstudio(const std::string& args, const fs::path& errFile, const std::string& env = "") {
    // The shell splits args and acts on what it finds there, so a test can add a redirection such
    // as 9>file, while a path with a space would fall apart. env comes after the dummy drivers, so
    // a variable set there wins over them.
    std::string cmd = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "s + env + " " + SIP_TEST_BINARY_DIR +
                      "/sipstudio " + args + " >/dev/null 2>" + errFile.string();
    int raw = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // The shell emptied errFile before the run, so it holds this run's output alone, and several
    // runs may share one file as long as each Outcome is taken in turn.
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

// A missing or empty file gives an empty text. Where that text goes on to the JSON parser, it
// throws and the test fails.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// sipstudio started in the background, headless drivers only, standard error to `errFile`.
pid_t StartSipstudio(const std::vector<std::string>& args, const fs::path& errFile) {
    // The parent returns at once with the child's process id and has to reap it with waitpid. The
    // rest of the function runs in the child alone.
    pid_t child = fork();
    if (child != 0) return child;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Open descriptors carry over through execv, so the game writes its errors into this file from
    // its first line on.
    FILE* err = std::freopen(errFile.c_str(), "w", stderr);
    (void)err;
    std::string binary = SIP_TEST_BINARY_DIR + "/sipstudio"s;
    std::vector<char*> argv{binary.data()};
    // execv wants pointers to writable characters and args is const, hence the copy. It must not
    // grow once argv points into its strings.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails. _exit ends the child without the exit handlers and buffers
    // inherited from the test process; 127 is also what a shell reports for a command it cannot
    // find.
    _exit(127);
}

// Polls for `file` (the first store is written as the first scene starts), up to 20 s.
bool AppearsSoon(const fs::path& file) {
    // 2000 rounds of 10 ms make the 20 s. Polling returns soon after the file appears, so the long
    // limit costs time only when the start fails.
    for (int i = 0; i < 2000; ++i) {
        if (fs::exists(file)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Gives a test its own scratch folder, which serves as data folder, script folder and place for
// captured errors.
class SipstudioRunTest : public ::testing::Test {
  protected:
    Outcome Go(const std::string& args) { return Sipstudio(args, dir / "stderr.txt"); }
    fs::path Write(const char* name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed to the game. Writing a name again replaces the earlier file.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
};

TEST_F(SipstudioRunTest, HeadlessRunLeavesStoreAndLogInAFreshDataFolder) {
    // Neither new nor new/data exists yet, so the game has to create both levels.
    fs::path data = dir / "new" / "data";
    Outcome r = Go("--headless --data-dir " + data.string());
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(data / "prefs.json"));
    ASSERT_TRUE(fs::exists(data / "game.log"));
    EXPECT_TRUE(nlohmann::json::parse(Slurp(data / "prefs.json")).is_object());
}

// The start-up benchmark's contract: one report on the descriptor, written at the first frame; a
// descriptor that is not open changes nothing.
TEST_F(SipstudioRunTest, StartupTraceReportsTheFirstFrameOnce) {
    const fs::path report = dir / "trace.txt";
    // The shell opens the report as descriptor 9 and the game inherits it; the variable tells the
    // game which number to write to.
    Outcome r = Sipstudio(
        "--headless --data-dir " + (dir / "a").string() + " --start boba --recipe 1 9>" + report.string(),
        dir / "stderr.txt", "SIP_STARTUP_TRACE_FD=9");
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(Slurp(report));
    std::map<std::string, long long> values;
    std::string key, last;
    int parts = 0;
    // The report is words parted by white space: a name and a number, the word part followed by a
    // name and a number, or a lone end. A line "part x 5" would store 5 under x and raise parts by
    // one.
    while (lines >> key) {
        last = key;
        if (key == "end") continue;
        if (key == "part") {
            lines >> key;
            ++parts;
        }
        lines >> values[key];
    }
    // With end as the last word, the report is whole and nothing follows it. A report written
    // twice would pass this check but count 20 parts instead of 10.
    EXPECT_EQ(last, "end");
    // Looking up a name that was not reported yields 0, so the checks for a value above 0 also
    // catch a missing line.
    EXPECT_GT(values["main_ns"], 0);
    EXPECT_GT(values["first_frame_ns"], values["main_ns"]);
    EXPECT_GT(values["peak_rss_kb"], 1000);
    EXPECT_EQ(parts, 10);
    // The home scene is built and drawn before its first frame, headless too.
    EXPECT_GT(values["scenes"], 0);
    EXPECT_GT(values["art_raster"], 0);
    EXPECT_LE(values["art_raster"], values["draw"]);

    // The variable is set again, but no redirection opens descriptor 9 this time. The run must
    // still succeed and save, and the report must not end up in the log instead.
    Outcome closed = Sipstudio("--headless --data-dir " + (dir / "b").string(), dir / "stderr.txt",
                               "SIP_STARTUP_TRACE_FD=9");
    EXPECT_EQ(closed.status, 0) << closed.err;
    EXPECT_TRUE(nlohmann::json::parse(Slurp(dir / "b" / "prefs.json")).is_object());
    EXPECT_EQ(Slurp(dir / "b" / "game.log").find("first_frame_ns"), std::string::npos);
}

TEST_F(SipstudioRunTest, BadFlagExitsWithTwoAndOneLine) {
    Outcome r = Go("--headless --frobnicate");
    EXPECT_EQ(r.status, 2);
    // Comparing the whole text also rules out any further output, such as a usage listing after
    // the error.
    EXPECT_EQ(r.err, "sipstudio: The following argument was not expected: --frobnicate\n");
}

TEST_F(SipstudioRunTest, ScriptRunsToItsEndThenQuitsWithZero) {
    // The script has no quit: reaching its end is enough to stop the game with status 0.
    fs::path script = Write("ok.txt", "# a short run\nframes 3\nwait 0.5\ndump state.json\n");
    Outcome r = Go("--headless --data-dir " + dir.string() + " --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.err;
    // A relative name in a dump command is taken from the data folder, which here is dir itself.
    auto state = nlohmann::json::parse(Slurp(dir / "state.json"));
    // The first frame, three more, then half a second at 1/120 s.
    EXPECT_EQ(state["frame"].get<int>(), 1 + 3 + 60);
    EXPECT_TRUE(state.contains("objects"));
}

TEST_F(SipstudioRunTest, FailingCommandStopsWithOneNamingFileAndLine) {
    // The second line fails, so the third must not run; the absence of never.json shows that the
    // script stopped there.
    fs::path script = Write("bad.txt", "frames 1\npress buttonNowhere\ndump never.json\n");
    Outcome r = Go("--headless --data-dir " + dir.string() + " --script " + script.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(script.string() + ":2: press: no active object named 'buttonNowhere'"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(dir / "never.json"));
}

TEST_F(SipstudioRunTest, UnknownCommandFailsBeforeTheGameRuns) {
    // The first line is valid, yet the mistake on the second is the only thing reported. A faulty
    // script gives status 1, whereas a faulty flag gives 2.
    fs::path script = Write("typo.txt", "frames 1\nfrobnicate\n");
    Outcome r = Go("--headless --data-dir " + dir.string() + " --script " + script.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, script.string() + ":2: unknown command 'frobnicate'\n");
}

// Closing the terminal, Ctrl-C or a kill: the game saves, and the status tells it was interrupted.
TEST_F(SipstudioRunTest, InterruptedRunSavesAndEndsWith128PlusTheSignal) {
    fs::path script = Write("long.txt", "wait 86400\n");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        fs::path data = dir / ("data" + std::to_string(signal));
        pid_t game = StartSipstudio({"--headless", "--data-dir", data.string(), "--script", script.string()},
                                    dir / "stderr.txt");
        ASSERT_TRUE(AppearsSoon(data / "prefs.json")) << signal;
        kill(game, signal);
        int raw = 0;
        ASSERT_EQ(waitpid(game, &raw, 0), game);
        ASSERT_TRUE(WIFEXITED(raw)) << "killed by signal " << signal << " without saving";
        EXPECT_EQ(WEXITSTATUS(raw), 128 + signal) << signal;
        // The launch counter is set at start and written by the save at the end.
        auto prefs = nlohmann::json::parse(Slurp(data / "prefs.json"));
        EXPECT_EQ(prefs["OpenGameCount"], 1) << signal;
        EXPECT_EQ(prefs["DataSettingsVibrate"], 1) << signal;
    }
}

TEST_F(SipstudioRunTest, ASecondGameOnTheSameFolderExitsAtOnce) {
    fs::path script = Write("long.txt", "wait 86400\n");
    fs::path data = dir / "data";
    pid_t first = StartSipstudio({"--headless", "--data-dir", data.string(), "--script", script.string()},
                                 dir / "first.txt");
    ASSERT_TRUE(AppearsSoon(data / "prefs.json"));
    const std::string before = Slurp(data / "prefs.json");
    Outcome second = Go("--headless --data-dir " + data.string());
    kill(first, SIGTERM);
    waitpid(first, nullptr, 0);
    EXPECT_EQ(second.status, 2);
    EXPECT_EQ(second.err,
              "sipstudio: the data folder " + data.string() + " is in use by another sipstudio\n");
    EXPECT_TRUE(nlohmann::json::parse(before).is_object());
    // Once the first has gone, the folder is free again.
    EXPECT_EQ(Go("--headless --data-dir " + data.string()).status, 0);
}

// Every one of these ends at once with status 2 and one line that names the real cause.
TEST_F(SipstudioRunTest, UnusablePathsAndFlagsGiveOneLineAndStatusTwo) {
    fs::create_directories(dir / "loop");
    fs::create_symlink("prefs.json", dir / "loop" / "prefs.json");
    fs::create_directories(dir / "folder" / "prefs.json");
    fs::create_symlink(dir / "gone", dir / "dangling");
    Write("plain", "");
    std::string deep = dir.string();
    while (deep.size() < 4070) deep += "/" + std::string(std::min<size_t>(200, 4070 - deep.size()), 'd');
    struct Case {
        std::string args;
        std::string mention;
    } cases[] = {
        {"--data-dir " + (dir / "loop").string(), "prefs.json: it is a symbolic link"},
        {"--data-dir " + (dir / "folder").string(), "prefs.json: it is a folder"},
        {"--data-dir " + deep, "the data folder's path is too long"},
        {"--data-dir " + (dir / "plain" / "data").string(), "cannot create the data folder"},
        // Not "File exists": the name is taken by a link to nothing.
        {"--data-dir " + (dir / "dangling").string(),
         "cannot create the data folder " + (dir / "dangling").string() + ": it is a symbolic link to " +
             (dir / "gone").string() + ", which does not exist"},
        {"--data-dir " + (dir / "d").string() + " --start boba --recipe 9999",
         "--recipe 9999: there is no such recipe"},
    };
    for (auto& c : cases) {
        Outcome r = Go("--headless " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("sipstudio: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
    }
    // The store that could not be read is still there, untouched.
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "prefs.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop" / "prefs.json"));
}

// Another user could make or swap the files of a folder it may write to: such a folder is refused
// before anything is written in it.
TEST_F(SipstudioRunTest, ADataFolderOthersMayWriteToIsRefused) {
    struct Case {
        const char* name;
        mode_t mode;
        uid_t owner;
        const char* mention;
    } cases[] = {
        {"shared", 0777, geteuid(), "may be written by every user"},
        {"sticky", 01777, geteuid(), "may be written by every user"},
        {"theirs", 0755, 65534, "belongs to another user"},
    };
    for (const Case& c : cases) {
        // Only root can give a folder away.
        if (c.owner != geteuid() && geteuid() != 0) continue;
        fs::path data = dir / c.name;
        fs::create_directories(data);
        ASSERT_EQ(chmod(data.c_str(), c.mode), 0);
        ASSERT_EQ(chown(data.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
        Outcome r = Go("--headless --data-dir " + data.string());
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_EQ(r.err.rfind("sipstudio: the data folder " + data.string(), 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_empty(data)) << c.name;
    }
    // A folder the game makes is the user's alone.
    fs::path made = dir / "made" / "data";
    EXPECT_EQ(Go("--headless --data-dir " + made.string()).status, 0);
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
}

// A link in the data folder never carries the game's writes to another file: the file it points at
// stays as it was, nothing is made where a dangling one points, and the error names the link.
TEST_F(SipstudioRunTest, LinksInTheDataFolderAreRefusedNamingThem) {
    struct Case {
        const char* file;
        int status;  // the log and the store end the start; the records go on without their file
    } cases[] = {{"game.log", 2}, {"prefs.json", 2}, {"analytics.jsonl", 0}, {"attribution.jsonl", 0}};
    for (const Case& c : cases) {
        for (bool dangling : {false, true}) {
            fs::path data = dir / (std::string(c.file) + (dangling ? "-dangling" : "-linked"));
            fs::path victim = dir / (std::string(c.file) + (dangling ? "-missing" : "-victim"));
            fs::create_directories(data);
            if (!dangling) std::ofstream(victim) << "{\"someone\": \"else's\"}\n";
            fs::create_symlink(victim, data / c.file);
            Outcome r = Go("--headless --data-dir " + data.string());
            EXPECT_EQ(r.status, c.status) << c.file << " " << r.err;
            EXPECT_NE(r.err.find(c.file + ": it is a symbolic link"s), std::string::npos) << r.err;
            if (dangling)
                EXPECT_FALSE(fs::exists(victim)) << c.file;
            else
                EXPECT_EQ(Slurp(victim), "{\"someone\": \"else's\"}\n") << c.file;
            EXPECT_TRUE(fs::is_symlink(data / c.file)) << c.file;
        }
    }
}

// A parent the game may not write into is reported as what it is, not as a missing folder.
TEST_F(SipstudioRunTest, ADataFolderThatCannotBeMadeNamesTheReason) {
    // As root a read-only folder is writable; /sys refuses new folders to everyone.
    fs::path parent = geteuid() == 0 ? fs::path("/sys") : dir / "readonly";
    // Read and execute without write lets the owner list and enter the folder but not create
    // anything in it.
    if (geteuid() != 0) {
        fs::create_directories(parent);
        fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec);
    }
    fs::path probe = parent / "sipstudio-probe";
    // Tries the same kind of mkdir the game will need, to learn whether and why the system refuses
    // it. If it succeeds, the folder is removed again and the test has nothing to check.
    if (::mkdir(probe.c_str(), 0755) == 0) {
        ::rmdir(probe.c_str());
        GTEST_SKIP() << "nothing here refuses a new folder";
    }
    // errno has to be read straight after the failed mkdir, since later calls may overwrite it.
    // The text is taken from the system because the reason differs between a read-only folder and
    // /sys.
    const std::string reason = std::strerror(errno);
    Outcome r = Go("--headless --data-dir " + (parent / "sipstudio-test" / "data").string());
    if (geteuid() != 0) fs::permissions(parent, fs::perms::owner_all);
    EXPECT_EQ(r.status, 2);
    // The colon before and the line feed after pin the reason to the end of the line.
    EXPECT_NE(r.err.find(": " + reason + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// dump and screenshot write where their folder exists, and make no folders.
TEST_F(SipstudioRunTest, OutputsGoOnlyIntoFoldersThatExist) {
    fs::path data = dir / "data";
    // absent is the folder the command would need. Relative names are looked for under the data
    // folder, absolute ones are used as they stand.
    struct Case {
        std::string command;
        fs::path absent;
    } cases[] = {
        {"dump sub/state.json", data / "sub"},
        {"screenshot sub/shot.png", data / "sub"},
        {"dump " + (dir / "elsewhere" / "state.json").string(), dir / "elsewhere"},
        {"screenshot " + (dir / "elsewhere" / "shot.png").string(), dir / "elsewhere"},
    };
    for (auto& c : cases) {
        fs::path script = Write("out.txt", "frames 1\n" + c.command + "\n");
        Outcome r = Go("--headless --data-dir " + data.string() + " --script " + script.string());
        EXPECT_EQ(r.status, 1) << c.command;
        // The text up to the first blank is the command's name: "dump sub/state.json" gives
        // "dump". The 2 is the script line that holds the command, after frames 1.
        EXPECT_NE(r.err.find(":2: " + c.command.substr(0, c.command.find(' ')) + ": cannot write "),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("there is no folder " + c.absent.string()), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(c.absent)) << c.command;
    }
    // The counterpart: the data folder itself exists by now, so the same two commands succeed when
    // they name files directly in it.
    fs::path script = Write("ok.txt", "frames 1\ndump state.json\nscreenshot shot.png\n");
    EXPECT_EQ(Go("--headless --data-dir " + data.string() + " --script " + script.string()).status, 0);
    EXPECT_TRUE(fs::exists(data / "state.json"));
    EXPECT_TRUE(fs::exists(data / "shot.png"));
}

TEST_F(SipstudioRunTest, ANulByteDoesNotCutAnErrorShort) {
    // The s suffix keeps the whole literal, 15 characters for the first line, where a plain C
    // string would end at the NUL after 10. The message has to show the NUL as a backslash and a
    // zero, with the rest of the name behind it.
    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {"frobnicate\0tail"s, ":1: unknown command 'frobnicate\\0tail'\n"},
        {"press \"ab\0cd\""s, ":1: press: no active object named 'ab\\0cd'\n"},
    };
    for (auto& c : cases) {
        fs::path script = Write("nul.txt", c.line + "\n");
        Outcome r = Go("--headless --data-dir " + dir.string() + " --script " + script.string());
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(script.string() + c.message), std::string::npos) << r.err;
    }
}

TEST_F(SipstudioRunTest, TheDefaultDataFolderIsTheOneTheReadmeNames) {
    std::smatch m;
    const std::string readme = Slurp(fs::path(SIP_SOURCE_DIR) / "README.md");
    // Takes the first path under ~/.local/share that the README sets in backquotes and captures
    // what follows as the folder name. The match points into readme, which therefore has to be a
    // named string that outlives it.
    ASSERT_TRUE(std::regex_search(readme, m, std::regex("`~/\\.local/share/([^`]+)`"))) << "no folder named";
    fs::path home = dir / "home";
    fs::create_directories(home);
    // XDG_DATA_HOME would take precedence over the folder under HOME, so it is removed. The
    // command is built here because env accepts -u only ahead of the assignments that Sipstudio
    // puts first.
    std::string cmd = "env -u XDG_DATA_HOME HOME="s + home.string() +
                      " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + SIP_TEST_BINARY_DIR +
                      "/sipstudio --headless >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(home / ".local" / "share" / m[1].str() / "prefs.json")) << m[1];
}

// Broken content stops the start before the first frame: status 2 and one line naming the file
// and the field, never an abort.
TEST_F(SipstudioRunTest, BrokenContentExitsWithTwoAndOneLine) {
    // pointer is a JSON pointer into the file, and the error names the same place with dots:
    // /cups/2/back becomes cups.2.back. A discarded value differs from null, so it can stand for
    // removal without clashing with real JSON.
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
        // A new mirror for each case keeps one fault from adding to the next, so the error can
        // come only from the edit made here.
        testsupport::ContentMirror content;
        if (c.value.is_discarded())
            content.Remove(c.file);
        else
            content.Patch(c.file, c.pointer, c.value);
        Outcome r = Sipstudio("--headless --data-dir " + dir.string(), dir / "stderr.txt",
                              "SIP_CONTENT_DIR=" + content.root().string());
        EXPECT_EQ(r.status, 2);
        // The whole output is compared, including the mirror's path to the file, which shows that
        // the game read the edited content.
        EXPECT_EQ(r.err, "[error] content error: " + content.File(c.file) + ": " + c.error + "\n");
    }
}

// Content that lies (pictures that are not there or lie outside the art, lists missing or empty,
// colours outside 0..1, sizes of 0 or less, garbage) stops the start: status 2, one line naming
// the file and the field.
TEST_F(SipstudioRunTest, ContentThatLiesExitsWithTwoAndOneLineNamingIt) {
    using nlohmann::json;
    const json removed(json::value_t::discarded);
    struct Case {
        std::string label;
        std::function<void(testsupport::ContentMirror&)> make;
        std::string mention;
    } cases[] = {
        {"a catalogue picture that is not there",
         [](auto& c) { c.Patch("catalogue/boba_cups.json", "/items/0/sprite", "boba/cups/nothing.svg"); },
         "field 'sprite': no picture 'boba/cups/nothing.svg' in art.json"},
        {"a catalogue picture outside the art",
         [](auto& c) { c.Patch("catalogue/boba_cups.json", "/items/0/sprite", "../../../etc/hosts"); },
         "no picture '../../../etc/hosts' in art.json"},
        {"an art.json picture that climbs out",
         [](auto& c) {
             std::ifstream in(fs::path(SIP_CONTENT_DIR) / "art/art.json");
             json art = json::parse(in);
             art["pictures"]["../outside.svg"] = art["pictures"]["boba/counter.svg"];
             c.Write("art/art.json", art.dump());
         },
         "field 'pictures.../outside.svg': a picture is named from the art folder down, without '..'"},
        {"an art.json picture without its file", [](auto& c) { c.Remove("art/boba/counter.svg"); },
         "field 'pictures.boba/counter.svg': no picture file"},
        {"no recipe list", [](auto& c) { c.Remove("catalogue/boba_recipes.json"); },
         "no file holds the list 'bobaRecipes'"},
        {"no straw list", [](auto& c) { c.Remove("catalogue/boba_straws.json"); },
         "no file holds the list 'bobaStraws'"},
        {"an empty catalogue",
         [](auto& c) {
             for (auto& e : fs::directory_iterator(fs::path(SIP_CONTENT_DIR) / "catalogue"))
                 c.Remove("catalogue/" + e.path().filename().string());
         },
         "no file holds the list"},
        {"a colour above 1",
         [](auto& c) {
             c.Patch("catalogue/boba_recipes.json", "/items/0/tapperColors/0", json{2.0, 0, 0, 1});
         },
         "field 'tapperColors': not a colour"},
        {"a colour below 0",
         [](auto& c) {
             c.Patch("catalogue/boba_recipes.json", "/items/0/tapperColors/0", json{0.5, -0.1, 0});
         },
         "field 'tapperColors': not a colour"},
        {"a negative picture size",
         [](auto& c) {
             c.Patch("art/art.json", "/pictures/boba~1counter.svg/size", json{-11.25, 7.35});
         },
         "field 'pictures.boba/counter.svg.size': a picture's size must be above 0"},
        {"an empty view box",
         [](auto& c) {
             c.Patch("art/art.json", "/pictures/boba~1counter.svg/viewBox", json{0, 0, 0, 735});
         },
         "field 'pictures.boba/counter.svg.viewBox': a view box's width and height must be above 0"},
        {"a negative collider radius",
         [](auto& c) { c.Patch("art/boba/toppings/toppings.json", "/toppings/1/collider/radius", -0.3); },
         "field 'toppings.1.collider.radius'"},
        {"garbage in art.json", [](auto& c) { c.Write("art/art.json", "{\"pictures\": 12, garbage"); },
         "art.json: field '-': the file is not valid JSON (line 1, column 18"},
        // A number no reader can hold is not "not an object".
        {"a number beyond range", [](auto& c) { c.Write("art/art.json", "{\"pictures\": 1e400}"); },
         "art.json: field '-': the file is not valid JSON (number overflow parsing '1e400')"},
        // Pictures are read at start as far as their declared size: a broken one stops the start.
        {"a picture declaring a huge size",
         [](auto& c) {
             c.Write("art/boba/counter.svg",
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40000\" height=\"40000\"><rect "
                     "width=\"40000\" height=\"40000\"/></svg>");
         },
         "counter.svg declares 40000x40000 pixels, far from the view box's 1125x735"},
        {"a picture that is no SVG", [](auto& c) { c.Write("art/boba/counter.svg", "\x89PNG garbage"); },
         "field 'pictures.boba/counter.svg.viewBox': " },
        {"a picture without a size",
         [](auto& c) { c.Write("art/boba/counter.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>"); },
         "counter.svg: the picture declares no size (no width and height, no view box)"},
        {"an empty recipe list",
         [](auto& c) { c.Patch("catalogue/boba_recipes.json", "/items", json::array()); },
         "boba_recipes.json: item '-': field 'items': the list is empty"},
        {"an empty cup list", [](auto& c) { c.Patch("catalogue/boba_cups.json", "/items", json::array()); },
         "boba_cups.json: item '-': field 'items': the list is empty"},
        {"garbage in a picture description", [](auto& c) { c.Write("art/boba/cups/cups.json", "[1, 2"); },
         "cups.json: field '-'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::ContentMirror content;
        c.make(content);
        Outcome r = Sipstudio("--headless --data-dir " + (dir / "data").string(), dir / "stderr.txt",
                              "SIP_CONTENT_DIR=" + content.root().string());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
    }
}

// A catalogue whose ids skip one would show the wrong cup: refused at start.
TEST_F(SipstudioRunTest, CatalogueWithAGapInItsIdsExitsWithTwo) {
    testsupport::ContentMirror content;
    // Index 2 is the third item, so the ids begin 1, 2, 4. The message names the item, the id its
    // position calls for and the one found.
    content.Patch("catalogue/boba_cups.json", "/items/2/id", 4);
    Outcome r = Sipstudio("--headless --data-dir " + dir.string(), dir / "stderr.txt",
                          "SIP_CONTENT_DIR=" + content.root().string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "[error] catalogue error: " + content.File("catalogue/boba_cups.json") +
                         ": item 'Cup_03': field 'id': ids run 1, 2, 3 in list order: expected 3, found 4\n");
}

TEST_F(SipstudioRunTest, NoDisplaySuggestsHeadless) {
    // With both display variables and the driver choice removed, no window can be opened.
    // Sipstudio cannot be used here, since it sets the dummy driver, which needs no display.
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "s + SIP_TEST_BINARY_DIR +
                      "/sipstudio --data-dir " + dir.string() + " 2>" + (dir / "err.txt").string();
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    // Any failing status will do; what counts is the single line that points to --headless.
    EXPECT_NE(WEXITSTATUS(raw), 0);
    std::string err = Slurp(dir / "err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

}  // namespace

namespace {

// The "active" of the first object whose path ends with `tail` in a dump, or nullopt.
std::optional<bool> ActiveInDump(const fs::path& dump, const std::string& tail) {
    auto doc = nlohmann::json::parse(Slurp(dump), nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    for (const auto& o : doc["objects"]) {
        const std::string path = o["path"].get<std::string>();
        if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
            return o["active"].get<bool>();
    }
    return std::nullopt;
}

}  // namespace

// A store that cannot be written (here: one that would grow past what a launch reads) is told to the
// player once, in a note, and a scripted run ends with a status of its own; the file stays as it was.
TEST_F(SipstudioRunTest, AStoreThatCannotBeWrittenIsToldOnceAndEndsAScriptWithFour) {
    fs::path data = dir / "data";
    fs::create_directories(data);
    const std::string store = R"({"DataIsInitialized": 1, "OpenGameCount": 1, "filler": ")" +
                              std::string((16u << 20) - 200, 'x') + "\"}";
    std::ofstream(data / "prefs.json") << store;
    fs::path script = Write("s.txt", "wait 1\ndump a.json\nwait 6\nbackground\nforeground\nframes 5\ndump b.json\n");
    Outcome r = Go("--headless --data-dir " + data.string() + " --script " + script.string());
    EXPECT_EQ(r.status, 4) << r.err;
    std::istringstream lines(r.err);
    std::vector<std::string> own;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("sipstudio: ", 0) == 0) own.push_back(line);
    ASSERT_EQ(own.size(), 1u) << r.err;
    EXPECT_EQ(own[0].rfind("sipstudio: the preference store could not be written (", 0), 0u) << own[0];
    EXPECT_EQ(ActiveInDump(data / "a.json", "StoreFailureNote/note"), std::optional<bool>(true));
    // Shown once: later failures do not bring it back.
    EXPECT_EQ(ActiveInDump(data / "b.json", "StoreFailureNote/note"), std::optional<bool>(false));
    EXPECT_EQ(Slurp(data / "prefs.json"), store);
}

// A signal that is already there when the game starts (sent in its first milliseconds, or held
// blocked by whoever launched it) ends the game as a later one does: saved, 128 + its number.
TEST_F(SipstudioRunTest, ASignalBeforeTheGameIsUnderWayEndsItThroughTheSave) {
    fs::path script = Write("long.txt", "wait 86400\n");
    fs::path data = dir / "data";
    pid_t game = fork();
    if (game == 0) {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        sigprocmask(SIG_BLOCK, &term, nullptr);
        raise(SIGTERM);  // pending across exec
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        FILE* err = std::freopen((dir / "stderr.txt").c_str(), "w", stderr);
        (void)err;
        std::string binary = SIP_TEST_BINARY_DIR + "/sipstudio"s;
        execl(binary.c_str(), binary.c_str(), "--headless", "--data-dir", data.c_str(), "--script", script.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int raw = 0;
    pid_t ended = 0;
    for (int i = 0; i < 2000 && ended == 0; ++i) {
        ended = waitpid(game, &raw, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ended == 0) {
        kill(game, SIGKILL);
        waitpid(game, &raw, 0);
        FAIL() << "the signal was never taken: the game ran on";
    }
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 128 + SIGTERM);
    EXPECT_TRUE(nlohmann::json::parse(Slurp(data / "prefs.json")).is_object());
}
