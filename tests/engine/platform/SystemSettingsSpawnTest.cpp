/*
 * Runs the program lookup and launch against small shell scripts written into a scratch folder,
 * with PATH and the current folder changed for each test. The launched script reports through a
 * file, since it runs as a separate process: its first line tells which script ran, the rest which
 * files it holds open. Both settings are process-wide, so a guard object puts them back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/platform/SystemSettings.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// A file that can't be opened gives an empty string, so a report that never came fails the check
// on its first line.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Program(const fs::path& path, const std::string& body) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it can be run.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

// PATH and the current folder as they were, whatever the test does to them.
struct Surroundings {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    fs::path cwd = fs::current_path();
    ~Surroundings() {
        ::setenv("PATH", path.c_str(), 1);
        fs::current_path(cwd);
    }
};

// An empty PATH entry (what PATH=$X:$PATH gives with X empty) and a relative one name the current
// folder: the program found there is never the settings program.
TEST(SystemSettingsSpawn, StartsTheProgramFoundOnPathHoldingNoneOfTheGamesFiles) {
    testsupport::ScratchDir dir;
    // Declared after the scratch folder and so destroyed before it: the process has left that
    // folder by then.
    Surroundings restore;
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "here" / "rel");
    const fs::path report = dir / "report";
    // The list is written under another name and then renamed, so the waiting loop can't read half
    // a report.
    Program(dir / "bin" / "nm-connection-editor",
            "{ echo found; for f in /proc/$$/fd/*; do readlink \"$f\"; done; } > " + report.string() + ".tmp\n" +
                "mv " + report.string() + ".tmp " + report.string() + "\n");
    for (const fs::path& planted : {dir / "here" / "nm-connection-editor", dir / "here" / "rel" / "nm-connection-editor"})
        Program(planted, "echo planted > " + report.string() + ".tmp; mv " + report.string() + ".tmp " +
                             report.string() + "\n");
    // A file the game holds open without close-on-exec, as a library may hold a font.
    const fs::path held = dir / "held.log";
    int fd = ::open(held.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::setenv("PATH", (":rel:.:" + (dir / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    fs::current_path(dir / "here");
    EXPECT_EQ(sip::SystemSettings::FindOnPath("nm-connection-editor"), (dir / "bin" / "nm-connection-editor").string());
    EXPECT_EQ(sip::SystemSettings::NetworkSettingsCommand(), std::vector<std::string>{"nm-connection-editor"});
    ASSERT_TRUE(sip::SystemSettings::Spawn({"nm-connection-editor"}));
    // Waits at most 500 x 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(report); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(fd);
    const std::string seen = Slurp(report);
    EXPECT_EQ(seen.rfind("found\n", 0), 0u) << seen;
    EXPECT_EQ(seen.find(held.string()), std::string::npos) << seen;
}

TEST(SystemSettingsSpawn, OnlyAbsoluteFoldersOfPathAreSearched) {
    testsupport::ScratchDir dir;
    Surroundings restore;
    Program(dir / "tool", "");
    fs::current_path(dir.path());
    for (const char* path : {"", ":", ".", "./", "sub/.."}) {
        ::setenv("PATH", path, 1);
        EXPECT_EQ(sip::SystemSettings::FindOnPath("tool"), "") << "PATH=" << path;
    }
    ::setenv("PATH", (dir.path().string() + "/").c_str(), 1);
    EXPECT_EQ(sip::SystemSettings::FindOnPath("tool"), (dir / "tool").string());
    // The tool does exist in the current folder, yet a name with a slash finds nothing.
    EXPECT_EQ(sip::SystemSettings::FindOnPath("./tool"), "");
}

}  // namespace
