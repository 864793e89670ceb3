#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

using namespace sip;
namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep test processes running at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("sip_prefs_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run with the same process id may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.json").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Collects files whose names begin with the backup prefix; rfind with position 0 can match
    // only at the start. Sorting is needed because directory iteration has no defined order.
    std::vector<std::string> Backups() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0)
                names.push_back(e.path().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string path;
};

TEST_F(PreferenceStoreTest, RoundTripsWithDefaults) {
    PreferenceStore a;
    a.Open(path);
    EXPECT_EQ(a.GetInt("missing", 7), 7);
    EXPECT_EQ(a.GetString("missing", "x"), "x");
    a.SetInt("n", 3);
    a.SetString("s", "2,5,9");
    // Values reach the second store only through the file, so the flush has to succeed before it
    // opens.
    ASSERT_TRUE(a.Flush());
    PreferenceStore b;
    b.Open(path);
    EXPECT_EQ(b.GetInt("n"), 3);
    EXPECT_EQ(b.GetString("s"), "2,5,9");
    EXPECT_EQ(b.GetInt("s", -1), -1);  // a string read as an integer gives the default
}

// The browser build copies the data folder into the page's storage when told; a flush that wrote
// nothing (no file, or a store it must not write over) tells nobody.
TEST_F(PreferenceStoreTest, TellsOnlyOfFlushesThatWroteTheFile) {
    PreferenceStore written, memory, refused;
    written.Open(path);
    memory.Open("");
    // A folder at the store's own path makes Open fail, which puts this store in the state where
    // it refuses to write.
    fs::create_directories(dir / "folder" / "prefs.json");
    refused.Open((dir / "folder" / "prefs.json").string());
    // One SetInt is followed by two flushes, and the file-backed store is expected to report 2: a
    // flush with nothing new still writes and still notifies.
    for (auto [store, told] : {std::pair{&written, 2}, {&memory, 0}, {&refused, 0}}) {
        int heard = 0;
        Connection c = store->written().AddListener([&] { ++heard; });
        store->SetInt("n", 1);
        store->Flush();
        store->Flush();
        EXPECT_EQ(heard, told) << store->path();
        // The listener refers to this round's counter, so it is removed before the counter goes
        // out of scope.
        c.Disconnect();
    }
}

TEST_F(PreferenceStoreTest, UnreadableStoreIsMovedAsideAndStartsEmpty) {
    { std::ofstream(path) << "{\"DataIsInitialized\": 1, "; }
    // Capture starts before Open, because the warning is logged while the file is being read.
    LogCapture log;
    PreferenceStore s;
    s.Open(path);
    EXPECT_TRUE(s.values().empty());
    // The damaged file is renamed, not copied, so nothing remains at the original path until a
    // flush.
    EXPECT_FALSE(fs::exists(path));
    int moved = 0;
    for (auto& e : fs::directory_iterator(dir))
        moved += e.path().filename().string().rfind("prefs.json.broken-", 0) == 0;
    EXPECT_EQ(moved, 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("[warning] Preference store " + path + " could not be read", 0), 0u);
}

// One value of the wrong form costs that key only: the rest of the store stays, the original is
// kept byte for byte, and the next flush writes the store without the bad key. A value the JSON
// reader refuses outright (beyond any number's range, a lone surrogate, a raw NUL, a byte that is
// not UTF-8) is one bad value too.
TEST_F(PreferenceStoreTest, AValueOfTheWrongFormDropsOnlyItsKey) {
    const std::string bad[] = {"true",
                               "1.5",
                               "null",
                               "[1, 2]",
                               "{\"a\": 1}",
                               "4294967297",
                               "2147483648",
                               "-2147483649",
                               "99999999999999999999",
                               "-1e3",
                               "1e400",
                               std::string(5000, '7'),
                               "\"\\ud800\"",
                               std::string("\"a\0b\"", 5),
                               "\"caf\xe9\"",
                               "[\"}\", \"\xff\"]",
                               "-"};
    for (const std::string& value : bad) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string original =
            std::string("{\"DataIsInitialized\": 1, \"OpenGameCount\": 2147483647, ") +
            "\"low\": -2147483648, \"DataLockedGlasses\": \"2,5\", \"odd\": " + value + "}";
        { std::ofstream(path) << original; }
        LogCapture log;
        PreferenceStore s;
        ASSERT_TRUE(s.Open(path)) << value;
        EXPECT_EQ(s.GetInt("DataIsInitialized"), 1) << value;
        EXPECT_EQ(s.GetInt("OpenGameCount"), 2147483647) << value;
        EXPECT_EQ(s.GetInt("low"), -2147483648) << value;
        EXPECT_EQ(s.GetString("DataLockedGlasses"), "2,5") << value;
        EXPECT_FALSE(s.HasKey("odd")) << value;
        ASSERT_EQ(log.lines().size(), 1u) << value;
        EXPECT_NE(log.lines()[0].find("'odd'"), std::string::npos) << log.lines()[0];
        auto backups = Backups();
        ASSERT_EQ(backups.size(), 1u) << value;
        EXPECT_EQ(Slurp(backups[0]), original) << value;
        EXPECT_NE(log.lines()[0].find(backups[0]), std::string::npos) << log.lines()[0];
        ASSERT_TRUE(s.Flush());
        auto stored = nlohmann::json::parse(Slurp(path));
        EXPECT_FALSE(stored.contains("odd")) << value;
        EXPECT_EQ(stored["OpenGameCount"], 2147483647) << value;
    }
}

// What cannot be read is an error, and the store never writes defaults over it.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeReadIsAnErrorAndStaysUntouched) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(path); }, "it is a folder"},
        {"a symlink loop", [&] { fs::create_symlink("prefs.json", path); }, "it is a symbolic link"},
        {"a link to a store elsewhere",
         [&] {
             std::ofstream(dir / "elsewhere.json") << "{\"DataIsInitialized\": 1}";
             fs::create_symlink(dir / "elsewhere.json", path);
         },
         "it is a symbolic link"},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, "not a regular file"},
        {"too large", [&] { fs::resize_file((std::ofstream(path), path), PreferenceStore::kMaxBytes + 1); },
         "larger than the limit of 16 MiB"},
    };
    for (auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        LogCapture log;
        PreferenceStore s;
        EXPECT_FALSE(s.Open(path)) << c.name;
        EXPECT_NE(s.error().find(path), std::string::npos) << s.error();
        EXPECT_NE(s.error().find(c.reason), std::string::npos) << s.error();
        s.SetInt("DataIsInitialized", 1);
        EXPECT_FALSE(s.Flush()) << c.name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << c.name;
        EXPECT_TRUE(Backups().empty()) << c.name;
    }
}

// A key given twice keeps its last value, as the JSON reader has it, and says so once; nothing is
// lost that would need a copy.
TEST_F(PreferenceStoreTest, AKeyGivenTwiceKeepsTheLastAndWarns) {
    { std::ofstream(path) << R"({"n": 1, "s": "a", "n": 2, "bad": true, "n": 3, "bad": 4})"; }
    LogCapture log;
    PreferenceStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("n"), 3);
    EXPECT_EQ(s.GetString("s"), "a");
    EXPECT_EQ(s.GetInt("bad"), 4);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "[warning] Preference store " + path + ": 'n', 'bad' given more than once; the last is kept.");
    EXPECT_TRUE(Backups().empty());
}

// What is not an object by its shape is still moved aside whole.
TEST_F(PreferenceStoreTest, ATextThatIsNoObjectIsMovedAsideWhole) {
    for (const char* text : {"", "[]", "{\"a\": 1", "{\"a\" 1}", "{\"a\": 1,}", "{\"a\": 1} x", "{\"a\": }", "{a: 1}"}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        { std::ofstream(path) << text; }
        LogCapture log;
        PreferenceStore s;
        ASSERT_TRUE(s.Open(path)) << text;
        EXPECT_TRUE(s.values().empty()) << text;
        EXPECT_EQ(Backups().size(), 1u) << text;
    }
}

TEST_F(PreferenceStoreTest, BackupsMadeTogetherKeepTheirOwnNames) {
    std::vector<std::string> originals;
    for (int i = 0; i < 3; ++i) {
        // The JSON lacks its closing brace, and the number in it tells the three backups apart by
        // content.
        originals.push_back("{\"torn\": " + std::to_string(i));
        { std::ofstream(path) << originals.back(); }
        LogCapture log;
        PreferenceStore s;
        ASSERT_TRUE(s.Open(path));
        EXPECT_TRUE(s.values().empty());
    }
    auto backups = Backups();
    ASSERT_EQ(backups.size(), 3u);
    std::vector<std::string> kept;
    for (auto& b : backups) kept.push_back(Slurp(b));
    // Backup names need not sort in creation order, so contents are compared sorted; the originals
    // are already in order 0, 1, 2.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, originals);
}

// Two writers of one store (which the app's folder lock prevents, but a test can do) each write
// through their own temporary file, so a reader sees one whole store or the other, never a torn one.
TEST_F(PreferenceStoreTest, WritersNeverShareATemporaryFile) {
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetStderr(false);
            PreferenceStore s;
            s.Open(path);
            // Each writer fills 100 keys with one repeated value: 300 letters 'a' from the first,
            // 700 letters 'b' from the second. A file that mixes the two shows up as unequal
            // values.
            for (int k = 0; k < 100; ++k)
                s.SetString("filler" + std::to_string(k), std::string(300 + 400 * w, 'a' + w));
            for (int g = 0; g < 300; ++g) s.Flush();
            // Leaves without returning into the test runner, which the child inherited from the
            // fork.
            _exit(0);
        }
        writers.push_back(child);
    }
    int torn = 0, seen = 0;
    // The limit bounds the polling if the writers run long; normally the loop ends once both have
    // exited.
    for (int tries = 0; tries < 20000; ++tries) {
        int status;
        if (waitpid(writers[0], &status, WNOHANG) == writers[0]) writers[0] = -1;
        // The second writer is polled only after the first was reaped. Any nonzero result ends the
        // loop: its pid when this call reaps it, or -1 when it is already reaped, which can happen
        // because waitpid on the line above takes any child once the entry is -1.
        if (writers[0] == -1 && waitpid(writers[1], &status, WNOHANG) != 0) break;
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;  // not written yet
        std::stringstream read;
        read << in.rdbuf();
        std::string text = read.str();
        ++seen;
        // With exceptions turned off, a parse failure gives a discarded value that is not an
        // object, so it counts as torn.
        auto doc = nlohmann::json::parse(text, nullptr, false);
        bool whole = doc.is_object() && doc.size() == 100;
        for (auto it = doc.begin(); whole && it != doc.end(); ++it) whole = *it == doc.front();
        torn += !whole;
    }
    // Reaps writers still running when the tries ran out; the entry set to -1 is skipped, since
    // waitpid would take it as any child.
    for (pid_t w : writers)
        if (w > 0) waitpid(w, nullptr, 0);
    // Without at least one successful read, a torn count of zero would prove nothing.
    EXPECT_GT(seen, 0);
    EXPECT_EQ(torn, 0);
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST_F(PreferenceStoreTest, TemporariesOfEndedProcessesAreClearedOnOpen) {
    { std::ofstream(path) << R"({"n": 1})"; }
    { std::ofstream(path + ".tmp") << "{"; }
    { std::ofstream(path + ".tmp-999999999-1") << "{"; }
    // Left by an earlier process that had this one's id, as happens in containers.
    const std::string mine = path + ".tmp-" + std::to_string(getpid()) + "-1";
    { std::ofstream(mine) << "{"; }
    const std::string parents = path + ".tmp-" + std::to_string(getppid()) + "-1";
    { std::ofstream(parents) << "{"; }
    PreferenceStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("n"), 1);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(fs::exists(path + ".tmp-999999999-1"));
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(parents));  // a live process's file is its own
    // Names taken after the start are skipped for the next ones.
    for (int n = 1; n <= 20; ++n)
        std::ofstream(path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(n)) << "{";
    s.SetInt("n", 2);
    LogCapture log;
    EXPECT_TRUE(s.Flush());
    EXPECT_TRUE(log.lines().empty());
    PreferenceStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetInt("n"), 2);
}

// A store is never written in a form the next launch refuses: compact when indenting would pass
// the limit, and not at all (a failure, as a full disk is) when even that is too large.
TEST_F(PreferenceStoreTest, NeverWritesAStoreTooLargeToReadBack) {
    const size_t limit = PreferenceStore::kMaxBytes;
    struct Case {
        size_t values, each;  // how many texts, of how many bytes
        bool written;
    } cases[] = {{8192, 2032, true}, {1, limit, false}};
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        PreferenceStore s;
        ASSERT_TRUE(s.Open(path));
        // 8192 values filling all but 16 KiB compact: indented, the 4 bytes of blanks each would take
        // the store over the limit.
        for (size_t i = 0; i < c.values; ++i) s.SetString("k" + std::to_string(1000000 + i), std::string(c.each, 'x'));
        int told = 0;
        Connection heard = s.failed().AddListener([&] { ++told; });
        LogCapture log;
        EXPECT_EQ(s.Flush(), c.written) << c.values;
        EXPECT_EQ(told, c.written ? 0 : 1);
        EXPECT_EQ(s.failedFlushes(), c.written ? 0 : 1);
        heard.Disconnect();
        if (!c.written) {
            EXPECT_FALSE(fs::exists(path));
            EXPECT_NE(s.lastFailure().find("more than the 16 MiB a launch reads"), std::string::npos)
                << s.lastFailure();
            continue;
        }
        EXPECT_LE(fs::file_size(path), limit);
        PreferenceStore back;
        EXPECT_TRUE(back.Open(path)) << back.error();
        EXPECT_EQ(back.values().size(), s.values().size());
    }
}

// A child flushes once, then rewrites a large store over and over; killed at a random moment it must
// leave a whole store behind: the first one or a later one, never a torn file.
TEST_F(PreferenceStoreTest, SurvivesSigkillBetweenFlushes) {
    for (int round = 0; round < 5; ++round) {
        // Removes the previous round's store, so the file found after the kill must come from this
        // round's child.
        fs::remove(path);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            Log::SetStderr(false);
            PreferenceStore s;
            s.Open(path);
            s.SetString("DataLockedGlasses", "2,5,9");
            s.SetInt("generation", 0);
            s.Flush();
            (void)!write(ready[1], "x", 1);
            // Never ends by itself; the child leaves this loop only through the parent's SIGKILL.
            for (int g = 1;; ++g) {
                s.SetInt("generation", g);
                // Rewrites 200 values of 200 letters, about 40 kB, with a letter that changes each
                // generation, so a flush takes long enough for a kill to land inside it.
                for (int k = 0; k < 200; ++k)
                    s.SetString("filler" + std::to_string(k), std::string(200, 'a' + g % 26));
                s.Flush();
            }
        }
        // With the parent's write end closed, a child that dies early makes the read below return
        // 0 instead of blocking forever.
        close(ready[1]);
        char c;
        // Waits for the byte sent after the first flush, so a complete store exists before the
        // kill.
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        // Delays of 1, 4, 7, 10 and 13 ms over the five rounds move the kill to different points
        // of the rewriting.
        usleep(1000 * (round * 3 + 1));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        PreferenceStore after;
        LogCapture log;
        after.Open(path);
        // Opening a damaged store logs a warning, so an empty log means the file parsed whole.
        EXPECT_TRUE(log.lines().empty()) << "torn store in round " << round;
        EXPECT_EQ(after.GetString("DataLockedGlasses"), "2,5,9");
        // The default of -1 makes a missing generation fail; 0 is the first flush and higher
        // numbers are later ones.
        EXPECT_GE(after.GetInt("generation", -1), 0);
    }
}

}  // namespace
