#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

using namespace sip;
namespace fs = std::filesystem;

namespace {

class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sip_prefs_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.json").string();
    }
    void TearDown() override { fs::remove_all(dir); }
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
    ASSERT_TRUE(a.Flush());
    PreferenceStore b;
    b.Open(path);
    EXPECT_EQ(b.GetInt("n"), 3);
    EXPECT_EQ(b.GetString("s"), "2,5,9");
    EXPECT_EQ(b.GetInt("s", -1), -1);  // a string read as an integer gives the default
}

TEST_F(PreferenceStoreTest, UnreadableStoreIsMovedAsideAndStartsEmpty) {
    { std::ofstream(path) << "{\"DataIsInitialized\": 1, "; }
    LogCapture log;
    PreferenceStore s;
    s.Open(path);
    EXPECT_TRUE(s.values().empty());
    EXPECT_FALSE(fs::exists(path));
    int moved = 0;
    for (auto& e : fs::directory_iterator(dir))
        moved += e.path().filename().string().rfind("prefs.json.broken-", 0) == 0;
    EXPECT_EQ(moved, 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("[warning] Preference store " + path + " could not be read", 0), 0u);
}

// A child flushes once, then rewrites a large store over and over; killed at a random moment it must
// leave a whole store behind: the first one or a later one, never a torn file.
TEST_F(PreferenceStoreTest, SurvivesSigkillBetweenFlushes) {
    for (int round = 0; round < 5; ++round) {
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
            for (int g = 1;; ++g) {
                s.SetInt("generation", g);
                for (int k = 0; k < 200; ++k)
                    s.SetString("filler" + std::to_string(k), std::string(200, 'a' + g % 26));
                s.Flush();
            }
        }
        close(ready[1]);
        char c;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        usleep(1000 * (round * 3 + 1));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        PreferenceStore after;
        LogCapture log;
        after.Open(path);
        EXPECT_TRUE(log.lines().empty()) << "torn store in round " << round;
        EXPECT_EQ(after.GetString("DataLockedGlasses"), "2,5,9");
        EXPECT_GE(after.GetInt("generation", -1), 0);
    }
}

}  // namespace
