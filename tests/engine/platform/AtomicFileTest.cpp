#include "engine/platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/ScratchDir.h"

using sip::AtomicFile;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(size_t n, uint8_t fill) {
    return std::vector<uint8_t>(n, fill);
}

std::string Numbered(int n) {
    return "drink_" + std::to_string(n) + ".png";
}

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A process file-size limit, as a full disk: writes past it fail (EFBIG) instead of stopping us.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

// Writers racing for the same numbered names each end on a name of their own, with their own bytes.
TEST(AtomicFileTest, ClaimedNamesNeverCollide) {
    testsupport::ScratchDir dir;
    constexpr int kWriters = 6, kEach = 15;
    std::vector<std::thread> writers;
    std::vector<std::vector<std::string>> paths(kWriters);
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) {
                AtomicFile::Result r = AtomicFile::Claim({dir.path().string()}, "drink", Numbered,
                                                         Bytes(1000 + size_t(w), uint8_t(w)));
                EXPECT_TRUE(r.ok) << r.error;
                paths[size_t(w)].push_back(r.path);
            }
        });
    for (auto& t : writers) t.join();
    std::set<std::string> seen;
    for (int w = 0; w < kWriters; ++w)
        for (const std::string& p : paths[size_t(w)]) {
            EXPECT_TRUE(seen.insert(p).second) << p << " was claimed twice";
            EXPECT_EQ(fs::file_size(p), 1000u + size_t(w)) << p;
        }
    EXPECT_EQ(Names(dir.path()).size(), size_t(kWriters * kEach));  // no temporary left
    EXPECT_TRUE(Names(dir.path()).count(Numbered(kWriters * kEach)));
}

// A disk that fills up mid-write: the failure is reported, nothing is left under any name, and a
// file the write would have replaced keeps its old bytes.
TEST(AtomicFileTest, AFullDiskLeavesNoFileAndKeepsTheOldOne) {
    testsupport::ScratchDir dir;
    ASSERT_TRUE(AtomicFile::Replace({dir.path().string()}, "shot.png", Bytes(100, 1)).ok);
    AtomicFile::Result replaced, claimed;
    {
        FileSizeLimit full(16 * 1024);
        replaced = AtomicFile::Replace({dir.path().string()}, "shot.png", Bytes(64 * 1024, 2));
        claimed = AtomicFile::Claim({dir.path().string()}, "drink", Numbered, Bytes(64 * 1024, 3));
    }
    for (const AtomicFile::Result* r : {&replaced, &claimed}) {
        EXPECT_FALSE(r->ok);
        EXPECT_EQ(r->cause, std::strerror(EFBIG));
        EXPECT_NE(r->error.find(dir.path().string()), std::string::npos) << r->error;
    }
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"shot.png"});
    EXPECT_EQ(fs::file_size(dir / "shot.png"), 100u);
}

// Folders a write must not go through: each fails with a line naming the file, writing nothing.
TEST(AtomicFileTest, RefusesFoldersItMustNotWriteThrough) {
    testsupport::ScratchDir dir;
    fs::create_directory(dir / "real");
    fs::create_directory_symlink(dir / "real", dir / "linked");
    struct Case {
        AtomicFile::Folder folder;
        const char* cause;
    } cases[] = {
        {{(dir / "missing").string()}, "No such file or directory"},
        {{(dir / "missing" / "deeper").string(), true}, "No such file or directory"},
        {{(dir / "linked").string(), false, true}, "its folder is a symbolic link"},
        {{(dir / "linked").string(), true, true}, "it is a symbolic link"},
    };
    for (const Case& c : cases) {
        AtomicFile::Result r = AtomicFile::Claim(c.folder, "drink", Numbered, Bytes(10, 0));
        EXPECT_FALSE(r.ok) << c.folder.path;
        EXPECT_EQ(r.cause, c.cause) << c.folder.path;
        EXPECT_NE(r.error.find(c.folder.path), std::string::npos) << r.error;
    }
    EXPECT_TRUE(fs::is_empty(dir / "real"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // The folder is made when asked for, and a link the caller allows is followed.
    EXPECT_TRUE(AtomicFile::Claim({(dir / "made").string(), true}, "drink", Numbered, Bytes(10, 0)).ok);
    EXPECT_TRUE(AtomicFile::Claim({(dir / "linked").string()}, "drink", Numbered, Bytes(10, 0)).ok);
    EXPECT_TRUE(fs::exists(dir / "real" / Numbered(1)));
}

TEST(AtomicFileTest, RemovesOnlyTemporaries) {
    testsupport::ScratchDir dir;
    for (const char* name : {"drink_1.png", "drink.tmp-123-4", "shot.png.tmp-9-1", "notes.txt"})
        ASSERT_TRUE(AtomicFile::Replace({dir.path().string()}, name, Bytes(3, 0)).ok);
    EXPECT_EQ(AtomicFile::RemoveTemporaries(dir.path().string()), 2);
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"drink_1.png", "notes.txt"}));
}
