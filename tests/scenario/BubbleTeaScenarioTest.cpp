#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/Picture.h"
#include "support/ScratchDir.h"

using namespace std::string_literals;
using nlohmann::json;
namespace fs = std::filesystem;
using testsupport::Picture;
using testsupport::Pixel;
using namespace testsupport;

namespace {

// Gives one flag per liquid entry whose emitter path contains "TubeTwo", in dump order. The order
// matters: the test expects the first flag to go off when finger 0 lifts and the second to stay
// on.
std::vector<bool> Emitting(const json& dump) {
    std::vector<bool> on;
    for (const json& e : dump["liquid"])
        if (e["emitter"].get<std::string>().find("TubeTwo") != std::string::npos) on.push_back(e["emitting"]);
    return on;
}

// The comparison is strict, so exactly -3 counts as upright. The test uses this both to pick the
// frames in which a falling drop count means drinking and to confirm that the phone ended upright.
bool Tilted(const json& dump) {
    // Liquid leaving counts as drunk while gravity's vertical part is above -3.
    return dump["gravity"][1].get<double>() > -3.0;
}

// Reads the colours from the catalogue in the source tree, so the picture check follows a change
// of recipe colours. An unknown id gives an empty list, which the caller's size check catches.
std::vector<Pixel> RecipeColours(int id) {
    std::vector<Pixel> colours;
    json recipes = LoadJson(fs::path(SIP_SOURCE_DIR) / "content/catalogue/boba_recipes.json");
    for (const json& r : recipes["items"])
        if (r["id"] == id)
            for (const json& c : r["tapperColors"])
                colours.push_back(testsupport::FromHex(c.get<std::string>().c_str()));
    return colours;
}

constexpr int kRecipe = 6;  // two colours, cup 6
// The taps of the two-tap tube, in script coordinates.
constexpr const char* kLeftTap = "440 235";
constexpr const char* kRightTap = "640 235";
// Frames counted from shortly before the phone is set upright again (after kBeforeUpright of them):
// a dump every frame while the last drops leave and around the swallow a quarter of a second
// later, every fourth frame between.
constexpr int kWindow = 42, kBeforeUpright = 5;
// Both the script and the reading loop call this, so every file read was also written. With a
// window of 42 it picks frames 0 to 9, then 12, 16, 20 and 24, then 28 to 41: 28 dumps in all.
bool Sampled(int frame) {
    return frame < 10 || frame >= 28 || frame % 4 == 0;
}

std::string ScenarioScript() {
    // The two fingers go down at different taps and lift one after the other, with two frames run
    // before each dump so that the game can react to the lift.
    std::string s = R"(frames 10
screenshot empty.png
down 0 )"s + kLeftTap +
                    "\ndown 1 " + kRightTap + R"(
wait 2
dump both.json
up 0
frames 2
dump second.json
up 1
frames 2
dump lifted.json
wait 1.5
publish Topping 1
wait 0.6
publish Topping 13
wait 0.6
publish Topping 5
wait 1.5
publish Straw 1
wait 1.5
dump settled.json
screenshot drink.png
tilt 1 0.2 0
wait 1.8
dump drinking.json
)";
    // Each pass dumps before it steps, so w0.json shows the same moment as drinking.json. The
    // upright tilt is sent after five steps, just ahead of the dump of w5.json.
    for (int i = 0; i < kWindow; ++i) {
        if (i == kBeforeUpright) s += "tilt 0 -1 0\n";
        if (Sampled(i)) s += "dump w" + std::to_string(i) + ".json\n";
        s += "frames 1\n";
    }
    return s + "wait 1\ndump after.json\n";
}

// Pours both colours of a two-colour recipe with two fingers, drops toppings (one of them ice) and
// a straw, looks at the drink, then tilts the phone to drink it.
TEST(BubbleTeaScenarioTest, PourTopAndDrinkATwoColourTea) {
    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    ASSERT_EQ(PlayScript(dir, "script", ScenarioScript(), "--start boba --recipe " + std::to_string(kRecipe)),
              0)
        << Slurp(dir / "script.out");

    {
        SCOPED_TRACE("two fingers pour");
        json both = LoadJson(dir / "both.json"), second = LoadJson(dir / "second.json"),
             lifted = LoadJson(dir / "lifted.json");
        EXPECT_EQ(Sounds(both),
                  (std::vector<std::string>{"sound_water_spawn 0 loop", "sound_water_spawn 1 loop"}));
        EXPECT_EQ(Emitting(both), (std::vector<bool>{true, true}));
        EXPECT_TRUE(both["haptics"]["continuous"]);
        // The second finger still pours: its sound and the vibration stay.
        EXPECT_EQ(Sounds(second), (std::vector<std::string>{"sound_water_spawn 1 loop"}));
        EXPECT_EQ(Emitting(second), (std::vector<bool>{false, true}));
        EXPECT_TRUE(second["haptics"]["continuous"]);
        EXPECT_TRUE(Sounds(lifted).empty());
        EXPECT_EQ(Emitting(lifted), (std::vector<bool>{false, false}));
        EXPECT_FALSE(lifted["haptics"]["continuous"]);
        for (const json& e : lifted["liquid"])
            if (e["emitter"].get<std::string>().find("TubeTwo") != std::string::npos) {
                EXPECT_GT(e["live"], 100);
            }
    }

    json settled = LoadJson(dir / "settled.json");
    {
        SCOPED_TRACE("toppings and straw");
        std::vector<const json*> toppings = ChildrenOf(settled, "GameplayNormal/IngredientController");
        ASSERT_EQ(toppings.size(), 3u);
        for (const json* t : toppings) {
            SCOPED_TRACE((*t)["path"].get<std::string>());
            EXPECT_EQ((*t)["layer"], "Topping");
            EXPECT_EQ((*t)["disabled"], json::array({"Ingredient"}));
        }
        EXPECT_EQ(Plays(settled, "sound_water_impact"), 3);  // one splash each
        EXPECT_EQ(Plays(settled, "sound_ice_spawn"), 1);     // only the ice clinks
        std::vector<const json*> straws = ChildrenOf(settled, "GameplayNormal/StrawController");
        ASSERT_EQ(straws.size(), 1u);
        EXPECT_EQ((*straws[0])["tag"], "Straw");
        EXPECT_EQ(settled["haptics"]["impactsByKind"]["HeavyImpact"], 4);
        // Liquid that ran over while upright vanished silently.
        EXPECT_EQ(Plays(settled, "sound_water_spill"), 0);
        EXPECT_EQ(Plays(settled, "sound_water_drink"), 0);
    }

    {
        SCOPED_TRACE("the drink on screen");
        std::vector<Pixel> colours = RecipeColours(kRecipe);
        ASSERT_EQ(colours.size(), 2u);
        Picture empty(dir / "empty.png"), drink(dir / "drink.png");
        ASSERT_TRUE(empty && drink);
        ScreenMap map(settled);
        const json* cup = FindObject(settled, "CupController/Cup_" + std::to_string(kRecipe));
        ASSERT_TRUE(cup);
        EXPECT_TRUE((*cup)["active"]);
        const double cupX = (*cup)["position"][0], cupY = (*cup)["position"][1];
        // A grid inside the glass, above its sleeve and below the surface of the poured liquid. The
        // two colours were poured together and have blended for some seconds: the glass shows
        // their blend, with much of each in it.
        int points = 0, changed = 0, blended = 0;
        double along = 0.0, along2 = 0.0;
        for (double ly = 3.3; ly <= 4.85; ly += 0.3)
            for (double lx = -1.6; lx <= 1.65; lx += 0.4) {
                int x = map.X(cupX + lx), y = map.Y(cupY + ly);
                Pixel before = empty.At(x, y), after = drink.At(x, y);
                ++points;
                if (testsupport::ColourDistance(before, after) > 15) ++changed;
                testsupport::BlendPlace place = testsupport::PlaceBetween(after, colours[0], colours[1]);
                if (place.distance > 60) continue;
                ++blended;
                along += place.t;
                along2 += place.t * place.t;
            }
        EXPECT_GE(changed, points * 7 / 10) << "the glass looks as empty as before the pour";
        ASSERT_GE(blended, points * 6 / 10) << "the glass does not show the two colours' blend";
        const double mean = along / blended,
                     spread = std::sqrt(std::max(0.0, along2 / blended - mean * mean));
        EXPECT_GT(mean, 0.25) << "too little of colour 0 in the glass";
        EXPECT_LT(mean, 0.75) << "too little of colour 1 in the glass";
        EXPECT_LT(spread, 0.2) << "the colours lie side by side, not blended (mean " << mean << ")";
    }

    {
        SCOPED_TRACE("drinking");
        json drinking = LoadJson(dir / "drinking.json");
        EXPECT_TRUE(Tilted(drinking));
        EXPECT_LT(Live(drinking), Live(settled)) << "no liquid left the cup";
        EXPECT_EQ(Sounds(drinking), (std::vector<std::string>{"sound_water_spill -1 loop"}));

        std::vector<json> w;  // the sampled frames, in order
        for (int i = 0; i < kWindow; ++i)
            if (Sampled(i)) w.push_back(LoadLight(dir / ("w" + std::to_string(i) + ".json")));
        auto frame = [&](size_t i) { return w[i]["frame"].get<int>(); };
        // The last drop drunk: the last frame with gravity tilted in which drops left.
        int last = -1;
        for (size_t i = 1; i < w.size(); ++i)
            if (frame(i) == frame(i - 1) + 1 && Tilted(w[i]) && Live(w[i]) < Live(w[i - 1])) last = int(i);
        ASSERT_GE(last, 1) << "no drop left in the frames before the phone was set upright";
        ASSERT_FALSE(Tilted(w.back()));
        int swallow = -1;
        for (size_t i = 0; i < w.size() && swallow < 0; ++i)
            if (Plays(w[i], "sound_water_drink") > 0) swallow = int(i);
        ASSERT_GT(swallow, last) << "no swallow within " << kWindow << " frames";
        ASSERT_EQ(frame(swallow), frame(swallow - 1) + 1)
            << "the swallow came early, between frames " << frame(swallow - 1) << " and " << frame(swallow);
        const double after = w[swallow]["time"].get<double>() - w[last]["time"].get<double>();
        EXPECT_NEAR(after, 0.25, 1.0 / 120 + 1e-6)
            << "the swallow came " << after << " s after the last drop";
        for (int i = 0; i < swallow; ++i)
            EXPECT_EQ(Sounds(w[i]), (std::vector<std::string>{"sound_water_spill -1 loop"}))
                << "frame " << frame(i);
        EXPECT_EQ(Sounds(w[swallow]), (std::vector<std::string>{"sound_water_drink -1"}));

        json done = LoadJson(dir / "after.json");
        EXPECT_TRUE(Sounds(done).empty());
        EXPECT_EQ(Plays(done, "sound_water_spill"), 1) << "the spill loop restarted";
        EXPECT_EQ(Plays(done, "sound_water_drink"), 1);
        EXPECT_EQ(Plays(done, "sound_water_impact"), 3) << "a topping soaked twice";
    }

    // Nothing went wrong on the way.
    EXPECT_EQ(Problems(dir / "game.log"), std::vector<std::string>{});
}

}  // namespace
