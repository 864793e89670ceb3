#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/ScratchDir.h"

using namespace sip;
namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What is in the folder's place decides: a link, a FIFO, a folder or a device is never written, and
// none of them holds the caller up.
TEST(DataFileTest, OnlyARegularFileIsOpenedAndNeverThroughALink) {
    testsupport::ScratchDir dir;
    std::ofstream(dir / "victim") << "theirs";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;  // empty: opened
    } cases[] = {
        {"missing", [](const fs::path&) {}, ""},
        {"regular", [](const fs::path& p) { std::ofstream(p) << "old"; }, ""},
        {"link", [&](const fs::path& p) { fs::create_symlink(dir / "victim", p); }, "it is a symbolic link"},
        {"dangling", [&](const fs::path& p) { fs::create_symlink(dir / "nowhere", p); }, "it is a symbolic link"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"folder", [](const fs::path& p) { fs::create_directories(p); }, "it is a folder"},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "it is a symbolic link"},
    };
    for (const Case& c : cases) {
        fs::path p = dir / c.name;
        c.make(p);
        std::string error;
        bool wrote = DataFile::WriteWhole(p.string(), "new", error);
        EXPECT_EQ(wrote, *c.reason == 0) << c.name << ": " << error;
        if (*c.reason) {
            EXPECT_EQ(error, "cannot write " + p.string() + ": " + c.reason);
        } else {
            EXPECT_EQ(Slurp(p), "new") << c.name;
        }
    }
    EXPECT_EQ(Slurp(dir / "victim"), "theirs");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    // Reading says what it is doing.
    std::string error;
    EXPECT_LT(DataFile::Open((dir / "link").string(), O_RDONLY, error), 0);
    EXPECT_EQ(error, "cannot read " + (dir / "link").string() + ": it is a symbolic link");
}

// A program the game starts inherits none of its files.
TEST(DataFileTest, DescriptorsAreClosedOnExec) {
    testsupport::ScratchDir dir;
    std::string error;
    int fd = DataFile::Open((dir / "log").string(), O_WRONLY | O_CREAT, error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    // Blocking again once checked: the writes that follow must not see EAGAIN.
    EXPECT_FALSE(::fcntl(fd, F_GETFL) & O_NONBLOCK);
    ::close(fd);
}

// A disk that takes only part of a line: the file is cut back to its last whole line, and the next
// line that fits follows it cleanly. A file size limit stands in for the full disk.
TEST(DataFileTest, AnAppendTheDiskCannotHoldLeavesNoHalfLine) {
    testsupport::ScratchDir dir;
    const fs::path p = dir / "records.jsonl";
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        int fd = DataFile::Open(p.string(), O_WRONLY | O_CREAT | O_APPEND, error);
        const std::string line(59, 'a');
        bool first = DataFile::Append(fd, line + "\n");
        bool second = DataFile::Append(fd, std::string(59, 'b') + "\n");
        bool short_ = DataFile::Append(fd, "c\n");
        _exit(first && !second && short_ ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Slurp(p), std::string(59, 'a') + "\nc\n");
}

TEST(DataFileTest, AFolderOfTheGameIsMadePrivateAndNeverALink) {
    testsupport::ScratchDir dir;
    fs::create_directories(dir / "elsewhere");
    fs::create_symlink(dir / "elsewhere", dir / "linked");
    std::ofstream(dir / "file") << "";
    std::string error;
    EXPECT_TRUE(DataFile::MakeFolder((dir / "photos").string(), error)) << error;
    EXPECT_EQ(fs::status(dir / "photos").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(DataFile::MakeFolder((dir / "photos").string(), error)) << "made twice: " << error;
    EXPECT_FALSE(DataFile::MakeFolder((dir / "linked").string(), error));
    EXPECT_EQ(error, "cannot write into " + (dir / "linked").string() + ": it is a symbolic link");
    EXPECT_FALSE(DataFile::MakeFolder((dir / "file").string(), error));
    EXPECT_NE(error.find("a file is in the way"), std::string::npos) << error;
}

}  // namespace
