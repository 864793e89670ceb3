#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ContentMirror.h"
#include "support/GameRun.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> FirstPictures() {
    std::ifstream in(fs::path(SIP_SOURCE_DIR) / "app/web/first-pictures.txt");
    std::vector<std::string> patterns;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') patterns.push_back(line);
    return patterns;
}

// The picture's <svg ...> tag alone: its size reads as before, drawing it fails.
std::string OpeningTagOnly(const fs::path& svg) {
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t start = text.find("<svg");
    const size_t end = start == std::string::npos ? start : text.find('>', start);
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The page brings the pictures after the game has started, all but those first-pictures.txt
// names; the boot and loading scenes run meanwhile and must draw no other picture, or they would
// show placeholders. With every other picture broken in the content, running into the loading
// screen warns of nothing.
TEST(WebFirstPart, BootAndLoadingScreensDrawOnlyThePicturesThatComeFirst) {
    const std::vector<std::string> first = FirstPictures();
    ASSERT_FALSE(first.empty());
    testsupport::ContentMirror mirror;
    const fs::path art = fs::path(SIP_CONTENT_DIR) / "art";
    int removed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(art)) {
        if (entry.path().extension() != ".svg") continue;
        const std::string picture = fs::relative(entry.path(), art).generic_string();
        bool kept = false;
        for (const std::string& pattern : first) kept = kept || fnmatch(pattern.c_str(), picture.c_str(), 0) == 0;
        if (!kept) {
            mirror.Write("art/" + picture, OpeningTagOnly(entry.path()));
            ++removed;
        }
    }
    ASSERT_GT(removed, 0);
    ::setenv("SIP_CONTENT_DIR", mirror.root().c_str(), 1);
    testsupport::ScratchDir data("web-first-part");
    // The loading screen is half way, the home scene not yet asked for.
    const int status = testsupport::PlayScript(data.path(), "boot", "wait 3.5\ndump boot.json\n");
    ::unsetenv("SIP_CONTENT_DIR");
    ASSERT_EQ(status, 0) << testsupport::Slurp(data / "boot.out");
    const nlohmann::json scenes = testsupport::LoadJson(data / "boot.json")["scenes"];
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Loading"), scenes.end()) << scenes;
    EXPECT_EQ(std::find(scenes.begin(), scenes.end(), "Home"), scenes.end()) << scenes;
    for (const std::string& line : testsupport::Problems(data / "game.log"))
        EXPECT_EQ(line.find("cannot load"), std::string::npos) << line;
}

}  // namespace
