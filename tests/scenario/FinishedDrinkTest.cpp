#include <gtest/gtest.h>

#include <string>

#include "support/GameRun.h"
#include "support/ScratchDir.h"

using nlohmann::json;
using testsupport::LoadJson;
using testsupport::PlayScript;
using testsupport::ShownIn;
using testsupport::TextAt;

namespace {

// Milk Tea, one tap in the middle of the tube.
const std::string kDrinkItAll = R"(frames 10
dump start.json
down 0 540 235
wait 2
dump pouring.json
up 0
wait 1.5
publish Straw 1
wait 1
dump straw.json
tilt 1 0.2 0
wait 7
tilt 0 -1 0
wait 1.5
dump finished.json
screenshot finished.png
)";

}  // namespace

// A first bubble tea drunk to the last drop: the hints lead through it (the hand until the first
// pour, the tilt once the straw is in), the banner names the recipe with sparkles and a cheer, and
// the recipe's tile carries its made mark from the next launch on, when no hint shows any more.
TEST(FinishedDrink, ADrinkDrunkEmptyShowsItsBannerAndMarksItsTileForGood) {
    testsupport::ScratchDir scratch;
    const auto& dir = scratch.path();
    ASSERT_EQ(PlayScript(dir, "drink", kDrinkItAll, "--start boba --recipe 1 --lang en"), 0)
        << testsupport::Slurp(dir / "drink.out");
    const json start = LoadJson(dir / "start.json"), pouring = LoadJson(dir / "pouring.json"),
               straw = LoadJson(dir / "straw.json"), finished = LoadJson(dir / "finished.json");
    EXPECT_TRUE(ShownIn(start, "FirstTimeHints/hintPour"));
    EXPECT_EQ(TextAt(start, "hintPour/Note/Text"), "Hold a tap to pour");
    EXPECT_FALSE(ShownIn(pouring, "FirstTimeHints/hintPour"));
    EXPECT_FALSE(ShownIn(straw, "FirstTimeHints/hintPour")) << "done once is done";
    EXPECT_TRUE(ShownIn(straw, "FirstTimeHints/hintTilt"));
    EXPECT_EQ(TextAt(straw, "hintTilt/Note/Text"), "Tilt with the arrow keys to drink");
    EXPECT_FALSE(ShownIn(straw, "FinishedBanner"));

    EXPECT_LT(testsupport::Live(finished), testsupport::Live(straw) / 12);
    EXPECT_TRUE(ShownIn(finished, "FinishedBanner"));
    EXPECT_EQ(TextAt(finished, "FinishedBanner/Title"), "Milk Tea \u2014 delicious!");
    EXPECT_EQ(testsupport::Plays(finished, "sound_drink_finished"), 1);
    EXPECT_FALSE(ShownIn(finished, "FirstTimeHints/hintTilt"));
    EXPECT_EQ(finished["prefs"]["madeRecipes"], "1");
    EXPECT_EQ(finished["prefs"]["hintPourDone"], 1);
    EXPECT_EQ(finished["prefs"]["hintTiltDone"], 1);

    // The next launch, in Japanese: the tile of the recipe drunk is marked, the others are not;
    // the banner's way back to the recipes, and the same recipe again.
    const std::string again = R"(wait 10.5
ads leave
wait 0.6
press buttonPlay
wait 0.6
dump tiles.json
screenshot tiles.png
press Item_Boba_1
wait 0.6
dump replay.json
)";
    ASSERT_EQ(PlayScript(dir, "again", again, "--lang ja"), 0) << testsupport::Slurp(dir / "again.out");
    const json tiles = LoadJson(dir / "tiles.json"), replay = LoadJson(dir / "replay.json");
    EXPECT_TRUE(ShownIn(tiles, "Item_Boba_1/madeMark"));
    EXPECT_FALSE(ShownIn(tiles, "Item_Boba_2/madeMark"));
    EXPECT_EQ(TextAt(tiles, "Item_Boba_1/Title"), "ミルクティー");
    EXPECT_FALSE(ShownIn(replay, "FirstTimeHints/hintPour"));
    EXPECT_FALSE(ShownIn(replay, "FinishedBanner"));
}

// The banner's two ways on: the same recipe again (a fresh cup, the banner gone), or back to the
// recipe choice.
TEST(FinishedDrink, TheBannerOffersTheSameRecipeAgainOrTheRecipes) {
    testsupport::ScratchDir scratch;
    const auto& dir = scratch.path();
    const std::string script = kDrinkItAll + R"(press buttonAgain
wait 0.6
dump again.json
down 0 540 235
wait 2
up 0
wait 1
tilt 1 0.2 0
wait 7
tilt 0 -1 0
wait 1.5
dump twice.json
press buttonRecipes
wait 0.6
dump recipes.json
)";
    ASSERT_EQ(PlayScript(dir, "drink", script, "--start boba --recipe 1"), 0) << testsupport::Slurp(dir / "drink.out");
    const json again = LoadJson(dir / "again.json"), twice = LoadJson(dir / "twice.json"),
               recipes = LoadJson(dir / "recipes.json");
    EXPECT_FALSE(ShownIn(again, "FinishedBanner"));
    EXPECT_TRUE(ShownIn(again, "panelGameplayNormal"));
    EXPECT_TRUE(ShownIn(twice, "FinishedBanner")) << "every cup drunk empty has its moment";
    EXPECT_EQ(testsupport::Plays(twice, "sound_drink_finished"), 2);
    EXPECT_EQ(twice["prefs"]["madeRecipes"], "1");
    EXPECT_EQ(recipes["popups"], json::array({"popChooseBoba"}));
    EXPECT_FALSE(ShownIn(recipes, "panelGameplayNormal"));
}
