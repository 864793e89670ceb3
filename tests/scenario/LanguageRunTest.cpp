#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/GameRun.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using testsupport::LoadJson;
using testsupport::LoadJsonLines;
using testsupport::PlayScript;
using testsupport::Slurp;

namespace {

// A first launch boots to the menu under the privacy note; a later one to an app-open ad over it.
const std::string kClosePolicy = "wait 8.5\npress popPolicy/closeButtons_0\nwait 1.5\n";
const std::string kMenuPicture = "wait 10.5\nads leave\nwait 3\nscreenshot menu.png\nquit\n";

int LanguageTaps(const fs::path& dir) {
    int taps = 0;
    for (const auto& e : LoadJsonLines(dir / "analytics.jsonl"))
        if (e.value("event", "") == "Home_btn_language_tap") ++taps;
    return taps;
}

// The menu of a second launch in `dir` (the first one closed the privacy note and ran `first`),
// with LANG set to `lang` and the game given `args`; `firstTaps` counts the first launch's
// language taps.
std::string SecondMenu(const fs::path& dir, const std::string& first, const std::string& firstArgs,
                       const char* lang, const std::string& args, int* firstTaps = nullptr) {
    fs::create_directories(dir);
    ::setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(PlayScript(dir, "first", kClosePolicy + first + "quit\n", firstArgs), 0) << dir;
    if (firstTaps) *firstTaps = LanguageTaps(dir);
    ::setenv("LANG", lang, 1);
    EXPECT_EQ(PlayScript(dir, "second", kMenuPicture, args), 0) << dir;
    ::unsetenv("LANG");
    return Slurp(dir / "menu.png");
}

// The language button records its tap, turns the menu to the other language and saves that choice,
// which later launches keep whatever the locale says; without a choice the locale decides.
TEST(LanguageRun, TheButtonsChoiceIsSavedAndWinsOverTheLocaleWhichDecidesWithoutOne) {
    testsupport::ScratchDir scratch("lang");
    const std::string english = SecondMenu(scratch / "en", "", "", "C.UTF-8", "--lang en");
    const std::string japanese = SecondMenu(scratch / "ja", "", "", "C.UTF-8", "--lang ja");
    ASSERT_FALSE(english.empty());
    ASSERT_TRUE(english != japanese);

    // Japanese by flag, the button pressed: English saved, and kept under a Japanese locale.
    const fs::path pressed = scratch / "pressed";
    int taps = 0;
    EXPECT_TRUE(SecondMenu(pressed, "press LanguageButton\nwait 0.5\n", "--lang ja", "ja_JP.UTF-8", "",
                           &taps) == english);
    EXPECT_EQ(LoadJson(pressed / "prefs.json")["language"], "en");
    EXPECT_EQ(taps, 1);

    // No choice saved: the locale decides, and a first launch saves nothing.
    const fs::path byLocale = scratch / "locale";
    EXPECT_TRUE(SecondMenu(byLocale, "", "", "ja_JP.UTF-8", "") == japanese);
    EXPECT_FALSE(LoadJson(byLocale / "prefs.json").contains("language"));
    EXPECT_TRUE(SecondMenu(scratch / "other", "", "", "de_DE.UTF-8", "") == english);
}

}  // namespace
