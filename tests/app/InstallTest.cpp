#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

int Shell(const std::string& cmd) {
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `cmake --install` into a fresh prefix: the game, its content and the desktop's files land where
// a Linux desktop looks for them, and the installed game runs from anywhere on its own content.
TEST(Install, ThePrefixHoldsAGameThatRunsFromAnotherFolderOnItsOwnContent) {
    testsupport::ScratchDir scratch("install");
    const fs::path prefix = scratch / "prefix";
    ASSERT_EQ(Shell("cmake --install " SIP_TEST_BINARY_DIR " --prefix " + prefix.string() + " >" +
                  (scratch / "install.out").string() + " 2>&1"),
              0)
        << Slurp(scratch / "install.out");

    const fs::path share = prefix / "share";
    for (const fs::path& p :
         {prefix / "bin/sipstudio", share / "applications/com.sipstudio.drinks.desktop",
          share / "metainfo/com.sipstudio.drinks.metainfo.xml",
          share / "icons/hicolor/scalable/apps/com.sipstudio.drinks.svg",
          share / "icons/hicolor/48x48/apps/com.sipstudio.drinks.png",
          share / "icons/hicolor/256x256/apps/com.sipstudio.drinks.png",
          share / "sipstudio/content/data/texts/ja.json", share / "sipstudio/content/settings/fonts.json",
          share / "sipstudio/content/art/art.json", share / "sipstudio/content/sounds/background_music.wav"})
        EXPECT_TRUE(fs::is_regular_file(p)) << p;
    // Only what the game reads: no sources of the scene builders.
    for (const auto& e : fs::recursive_directory_iterator(share / "sipstudio/content")) {
        const std::string ext = e.path().extension().string();
        EXPECT_TRUE(e.is_directory() || ext == ".json" || ext == ".svg" || ext == ".wav") << e.path();
    }

    EXPECT_EQ(Shell("desktop-file-validate " + (share / "applications/com.sipstudio.drinks.desktop").string()),
              0);
    EXPECT_EQ(Shell("appstreamcli validate --no-net --pedantic " +
                  (share / "metainfo/com.sipstudio.drinks.metainfo.xml").string() + " >/dev/null"),
              0);

    // Started from an unrelated folder, without --data-dir: the data goes to the user's data folder.
    const fs::path elsewhere = scratch / "elsewhere", xdg = scratch / "xdg";
    fs::create_directories(elsewhere);
    std::ofstream(scratch / "run.txt") << "wait 1\nscreenshot shot.png\nquit\n";
    const std::string game = "cd " + elsewhere.string() +
                             " && env -u SIP_CONTENT_DIR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME=" +
                             (scratch / "home").string() + " XDG_DATA_HOME=" + xdg.string() + " " +
                             (prefix / "bin/sipstudio").string() + " --headless --script " +
                             (scratch / "run.txt").string() + " >/dev/null 2>" +
                             (scratch / "err.txt").string();
    ASSERT_EQ(Shell(game), 0) << Slurp(scratch / "err.txt");
    for (const char* f : {"prefs.json", "game.log", "analytics.jsonl", "shot.png"})
        EXPECT_TRUE(fs::is_regular_file(xdg / "sipstudio" / f)) << f;
    EXPECT_TRUE(fs::is_empty(elsewhere));

    // The content it read is the installed one: broken there, the start stops naming that file.
    const fs::path locks = share / "sipstudio/content/data/locks.json";
    std::ofstream(locks, std::ios::trunc) << "{";
    EXPECT_EQ(Shell(game), 2);
    EXPECT_NE(Slurp(scratch / "err.txt").find(fs::weakly_canonical(locks).string()), std::string::npos)
        << Slurp(scratch / "err.txt");
}

}  // namespace
