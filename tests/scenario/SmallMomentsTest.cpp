#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"
#include "support/ScratchDir.h"

using nlohmann::json;
using testsupport::LoadJson;
using testsupport::PlayScript;
using testsupport::ShownIn;
using testsupport::TextAt;

// Around the main road: the splash greets with the game's name, a locked recipe says when no video
// can be shown, a topping celebrates its unlock when its video is watched, the toolbar's toggles
// light while their menu is open, and on the desktop Escape on the main menu asks before quitting.
TEST(SmallMoments, SplashNoVideoUnlockTogglesAndTheQuitQuestion) {
    testsupport::ScratchDir scratch;
    const auto& dir = scratch.path();
    const std::string script = R"(wait 0.5
dump splash.json
wait 8
press popPolicy/closeButtons_0
wait 0.6
key down Escape
frames 1
key up Escape
wait 0.4
dump quit_asked.json
key down Escape
frames 1
key up Escape
wait 0.4
dump quit_kept.json
press buttonPlay
wait 0.3
ads leave
wait 0.6
ads fill interstitial off
press Item_Boba_4
wait 0.3
ads fail rewarded 3
ads leave
wait 0.6
press Item_Boba_4
wait 0.3
dump no_video.json
wait 3
dump no_video_gone.json
press Item_Boba_1
wait 0.6
press buttonTopping
wait 0.4
dump menu_open.json
down 0 140 1300
frames 1
move 0 140 1100
frames 1
move 0 140 900
frames 1
move 0 140 700
frames 1
up 0
wait 1
press Item_Topping_19
wait 0.3
ads finish
frames 12
dump unlocked.json
wait 1
press buttonTopping
wait 0.4
dump menu_closed.json
press buttonBack
wait 0.6
key down Escape
frames 1
key up Escape
wait 0.4
press buttonQuit
frames 5
dump never.json
)";
    ASSERT_EQ(PlayScript(dir, "moments", script, "--lang en"), 0) << testsupport::Slurp(dir / "moments.out");

    const json splash = LoadJson(dir / "splash.json");
    EXPECT_EQ(TextAt(splash, "SplashCanvas/Title"), "Sip Studio");
    EXPECT_TRUE(ShownIn(splash, "SplashCanvas/Logo"));

    EXPECT_TRUE(ShownIn(LoadJson(dir / "quit_asked.json"), "popQuit"));
    EXPECT_EQ(TextAt(LoadJson(dir / "quit_asked.json"), "popQuit/Title"), "Quit Sip Studio?");
    EXPECT_FALSE(ShownIn(LoadJson(dir / "quit_kept.json"), "popQuit")) << "Escape again keeps playing";

    const json noVideo = LoadJson(dir / "no_video.json");
    EXPECT_TRUE(ShownIn(noVideo, "NoVideoNotice"));
    EXPECT_EQ(TextAt(noVideo, "NoVideoNotice/Text"), "No video right now, try again soon");
    EXPECT_TRUE(ShownIn(noVideo, "Item_Boba_4/lockIcon"));
    EXPECT_FALSE(ShownIn(LoadJson(dir / "no_video_gone.json"), "NoVideoNotice"));

    const json unlocked = LoadJson(dir / "unlocked.json");
    EXPECT_FALSE(ShownIn(unlocked, "Item_Topping_19/lockIcon"));
    EXPECT_TRUE(ShownIn(unlocked, "Item_Topping_19/Sparkles")) << "the unlock bursts into sparkles";
    EXPECT_EQ(testsupport::Plays(unlocked, "sound_unlock"), 1);

    EXPECT_TRUE(ShownIn(LoadJson(dir / "menu_open.json"), "buttonToppingOpen"));
    EXPECT_FALSE(ShownIn(LoadJson(dir / "menu_open.json"), "buttonStrawOpen"));
    EXPECT_FALSE(ShownIn(LoadJson(dir / "menu_closed.json"), "buttonToppingOpen"));

    // Quit ends the run at once.
    EXPECT_FALSE(std::filesystem::exists(dir / "never.json"));
}
