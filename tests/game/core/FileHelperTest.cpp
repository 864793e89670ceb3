/*
 * Checks how text is cut into table lines and how files are saved, read and deleted below a data
 * folder. The file test points the launch options at a scratch folder first, then passes one small
 * file through save, load, table reading and deletion. Refused or missing input shows up as an
 * empty optional, which differs from a present but empty result.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"
#include "game/core/FileHelper.h"
#include "support/ScratchDir.h"

using game::FileHelper;
using Lines = std::vector<std::string>;

TEST(FileHelper, TextTablesDropEmptyLinesAndMaySkipTheFirst) {
    sip::Engine engine;
    struct Case {
        std::string text;
        bool removeFirst;
        Lines lines;
    };
    // The first piece is skipped before empty ones are dropped. In the third case the pieces are
    // an empty one and "1,tea"; dropping empties first would lose "1,tea" instead.
    const Case cases[] = {
        {"id,name\n1,tea\n\n2,milk\n", true, {"1,tea", "2,milk"}},
        {"id,name\n1,tea\n", false, {"id,name", "1,tea"}},
        {"\n1,tea", true, {"1,tea"}},  // the skipped first piece is the empty one
        {"only\n", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileHelper::ReadCSVFromText(c.text, c.removeFirst), c.lines) << c.text;
    // Empty text gives no value at all, while "only\n" with its first line removed gives a list
    // with no entries.
    EXPECT_EQ(FileHelper::ReadCSVFromText("", false), std::nullopt);
}

TEST(FileHelper, FilesBelowTheDataFolder) {
    sip::Engine engine;
    testsupport::ScratchDir scratch;
    sip::LaunchOptions options;
    options.dataDir = scratch.path().string();
    // Must come before the first path call below, as the expected paths are built on this data
    // folder.
    sip::LaunchOptions::Set(options);
    EXPECT_EQ(FileHelper::GetWritablePath("a.txt"), options.dataDir + "/a.txt");
    EXPECT_EQ(FileHelper::GetResourcesPath("c.csv"), options.dataDir + "/_Game/Resources/Config/c.csv");

    const std::vector<unsigned char> bytes{'x', '\n', 'y'};
    EXPECT_EQ(FileHelper::SaveFile(bytes, "", false), std::nullopt);
    // Nothing in the test creates deep/down, so saving has to make the missing folders.
    auto saved = FileHelper::SaveFile(bytes, "deep/down/t.csv", false);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, options.dataDir + "/deep/down/t.csv");
    // With false the name is taken below the data folder; with true, as on the next line, it is a
    // full path.
    EXPECT_EQ(FileHelper::LoadFile("deep/down/t.csv", false), bytes);
    EXPECT_EQ(FileHelper::LoadFile(*saved, true), bytes);
    EXPECT_EQ(FileHelper::ReadCSV(*saved, false), (Lines{"x", "y"}));
    FileHelper::DeleteFile("deep/down/t.csv", false);
    EXPECT_EQ(FileHelper::LoadFile(*saved, true), std::nullopt);
    EXPECT_EQ(FileHelper::ReadCSV(*saved, false), std::nullopt);
    EXPECT_EQ(FileHelper::LoadFile("", false), std::nullopt);
    FileHelper::DeleteFile("", false);  // nothing to do

    // A link in the data folder is not written through: the file it names stays as it was.
    std::filesystem::create_symlink(scratch / "elsewhere.csv", scratch / "linked.csv");
    // Capturing starts just before the refused save, so the expected log is that one line and
    // nothing earlier.
    sip::LogCapture log;
    EXPECT_EQ(FileHelper::SaveFile(bytes, "linked.csv", false), std::nullopt);
    // The link's target never existed, so a write that followed the link would have created it.
    EXPECT_FALSE(std::filesystem::exists(scratch / "elsewhere.csv"));
    EXPECT_EQ(log.lines(), Lines{"[error] FileHelper: cannot write " + options.dataDir +
                                 "/linked.csv: it is a symbolic link"});
}
