/*
 * Drives DeferredFlush with made-up clock values passed to Poll, so minutes of waiting pass
 * without sleeping. The tests change a shared store, poll at chosen times, and compare the moments
 * a flush was tried with what a second store reads from disk. The wait is counted from the first
 * poll that finds unsaved changes, not from the write itself, so where each polling run starts
 * matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "engine/core/DeferredFlush.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

using namespace sip;
namespace fs = std::filesystem;

namespace {

class DeferredFlushTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests running in parallel out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("sip_deferred_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(store.Open((dir / "prefs.json").string()));
    }
    void TearDown() override { fs::remove_all(dir); }
    // Reads through a fresh store, so a value still only in memory does not count; -1 means the
    // key has not reached the file.
    int OnFile(const std::string& key) {
        PreferenceStore read;
        read.Open((dir / "prefs.json").string());
        return read.GetInt(key, -1);
    }
    // The times at which Poll tried a flush, polling every `step` seconds from `from` to `to` (steps
    // that binary fractions hold exactly).
    std::vector<double> Tries(DeferredFlush& flush, double from, double to, double step = 0.125) {
        std::vector<double> at;
        // Both ends are polled: 1.0 to 1.375 in steps of 0.125 makes four polls.
        for (int i = 0; from + i * step <= to + 1e-9; ++i)
            if (flush.Poll(from + i * step)) at.push_back(from + i * step);
        return at;
    }
    fs::path dir;
    PreferenceStore store;
};

TEST_F(DeferredFlushTest, AWriteWithoutAFlushReachesTheFileAfterTheDelay) {
    DeferredFlush flush(store, 0.5);
    EXPECT_FALSE(flush.Poll(0.0)) << "nothing stored, nothing to flush";
    store.SetInt("OpenGameCount", 1);
    EXPECT_EQ(Tries(flush, 1.0, 1.375), std::vector<double>{});
    EXPECT_EQ(OnFile("OpenGameCount"), -1);
    EXPECT_TRUE(flush.Poll(1.5));
    EXPECT_EQ(OnFile("OpenGameCount"), 1);
    EXPECT_EQ(Tries(flush, 1.5, 5.0), std::vector<double>{}) << "a clean store is not written again";
}

TEST_F(DeferredFlushTest, WritesThatKeepComingAreWrittenAtMostOncePerDelay) {
    DeferredFlush flush(store, 0.5);
    std::vector<double> written;
    for (int i = 0; i <= 16; ++i) {
        store.SetInt("n", i);
        if (flush.Poll(i * 0.125)) written.push_back(i * 0.125);
    }
    // Two seconds of a write every poll: what is on file is never more than the delay behind.
    EXPECT_EQ(written, (std::vector<double>{0.5, 1.125, 1.75}));
    EXPECT_EQ(OnFile("n"), 14);
    EXPECT_EQ(Tries(flush, 2.125, 3.0), std::vector<double>{2.375});
    EXPECT_EQ(OnFile("n"), 16);
}

TEST_F(DeferredFlushTest, AFlushFromElsewhereStartsTheWaitAgain) {
    DeferredFlush flush(store, 0.5);
    store.SetInt("a", 1);
    EXPECT_FALSE(flush.Poll(0.0));
    ASSERT_TRUE(store.Flush());  // the game saved on its own
    // This poll sees the clean store and drops the wait begun at 0.0; the new one runs from 0.375
    // to 0.875.
    EXPECT_FALSE(flush.Poll(0.25));
    store.SetInt("a", 2);
    EXPECT_EQ(Tries(flush, 0.375, 0.75), std::vector<double>{});
    EXPECT_TRUE(flush.Poll(0.875));
    EXPECT_EQ(OnFile("a"), 2);
}

TEST_F(DeferredFlushTest, AStoreThatCannotBeWrittenIsTriedLessAndLessOftenThenAgainAtTheDelay) {
    DeferredFlush flush(store, 0.5);
    LogCapture log;
    fs::remove_all(dir);  // nowhere to write
    store.SetInt("a", 1);
    const std::vector<double> tries = Tries(flush, 0.0, 300.0, 0.25);
    // After a failed try the gap doubles from 1 to 32 seconds, then stays at 60.
    const std::vector<double> expected = {0.5, 1.5, 3.5, 7.5, 15.5, 31.5, 63.5, 123.5, 183.5, 243.5};
    ASSERT_EQ(tries.size(), expected.size());
    for (size_t i = 0; i < tries.size(); ++i) EXPECT_NEAR(tries[i], expected[i], 1e-6) << "try " << i;

    fs::create_directories(dir);  // writable again: written at the next try, then at the delay
    const std::vector<double> after = Tries(flush, 300.0, 400.0, 0.25);
    ASSERT_EQ(after.size(), 1u);
    // The try at 243.5 failed, so the next is due 60 seconds later, even though the folder is back
    // sooner.
    EXPECT_NEAR(after[0], 303.5, 1e-6);
    EXPECT_EQ(OnFile("a"), 1);
    store.SetInt("a", 2);
    // Success brings back the short delay: the wait starts at 400.0 and ends at 400.5.
    EXPECT_EQ(Tries(flush, 400.0, 400.5, 0.25).size(), 1u);
    EXPECT_EQ(OnFile("a"), 2);
}

}  // namespace
