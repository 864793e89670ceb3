/*
 * Runs the game once per test with a scripted player, then judges the finished run from what it
 * left in a scratch folder: JSON scene dumps, screenshots and the log. FlowScript writes a dump or
 * picture at chosen moments, and the big test loads them by the same names, so a step added or
 * renamed there must be matched in the checks. The small helpers turn a dump into single facts,
 * such as whether an object is shown, where the camera stands or how many juice drops live. Later
 * checks compare one step with another, so the dumps they share are loaded outside the blocks that
 * first use them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/Picture.h"
#include "support/ScratchDir.h"

using nlohmann::json;
namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// With this seed the first fruit round offers a different fruit from the second, in colours far
// enough apart to tell in the glass.
constexpr int kSeed = 3;
// A point on the scene away from every button, in script pixels.
constexpr const char* kScene = "540 1500";

// The whole flow as a player goes through it: a dump after every step, and a screenshot of each.
std::string FlowScript() {
    // Presses finger 0 on the scene and leaves it down, so each use in the script needs a later
    // "up 0". The newline at the end matters because the next raw string starts directly with a
    // command.
    std::string hold = std::string("down 0 ") + kScene + "\n";
    // The first launch boots (splash, loading bar, iris: about 7.5 s) to the menu with the policy
    // popup; the player accepts it and taps the menu's fruit-juice button.
    return std::string(R"(wait 8.5
press popPolicy/closeButtons_0
wait 1
screenshot menu.png
press buttonFruitJuice
frames 10
screenshot step0.png
dump s0.json
press buttonNext
frames 3
dump s1ad.json
ads fill interstitial off
ads finish
frames 3
dump s1a.json
press listItemJuiceFruits_0
wait 1.2
press listItemJuiceFruits_0
wait 1.5
screenshot step1.png
dump s1.json
press buttonNext
frames 3
dump s2a.json
wait 0.5
dump s2b.json
)") + hold +
           R"(wait 1
dump s2c.json
up 0
frames 1
dump s2d.json
wait 0.5
dump s2e.json
)" + hold +
           R"(wait 6.5
screenshot step2.png
up 0
frames 1
dump s2.json
press buttonNext
frames 3
press listItemJuiceFruits_0
wait 1.5
screenshot step3.png
dump s3.json
press buttonNext
frames 3
)" + hold + R"(wait 3.5
screenshot step4.png
up 0
frames 1
dump s4.json
press buttonNext
frames 3
dump s5a.json
press listItemJuiceToppings_0
wait 0.8
press listItemJuiceToppings_0
wait 1.5
screenshot step5.png
dump s5.json
press buttonNext
frames 3
press listItemJuiceToppings_0
wait 1.5
screenshot step6.png
dump s6.json
press buttonNext
frames 3
press listItemJuiceDecors_0
frames 3
dump s7a.json
wait 0.9
tap )" + kScene +
           R"(
wait 0.5
dump s7b.json
wait 0.7
screenshot step7.png
dump s7.json
press buttonNext
frames 3
dump s8a.json
tilt 1 0.2 0
wait 3
screenshot step8.png
dump s8.json
tilt 0 -1 0
wait 0.5
press buttonNext
frames 3
screenshot step9.png
dump s9.json
press buttonAgain
frames 3
screenshot again.png
dump s10.json
)";
}

// An object missing from the dump counts as not shown, so EXPECT_FALSE(Shown(...)) holds both for
// a hidden object and for one that does not exist. Both flags must be true for an object to count
// as shown.
bool Shown(const json& dump, const std::string& suffix) {
    const json* o = FindObject(dump, suffix);
    return o && (*o)["activeSelf"].get<bool>() && (*o)["active"].get<bool>();
}

// Gives the last path segment of each child, so "A/B/Apple" becomes "Apple". The strings are
// copies and stay valid after the dump is gone, unlike the pointers from ChildrenOf.
std::vector<std::string> Names(const json& dump, const std::string& parent) {
    std::vector<std::string> names;
    for (const json* o : ChildrenOf(dump, parent)) {
        std::string p = (*o)["path"];
        names.push_back(p.substr(p.rfind('/') + 1));
    }
    return names;
}

// Returns a reference into the dump when the emitter is found, so the dump must outlive the
// result.
const json& Juice(const json& dump) {
    for (const json& e : dump["liquid"])
        if (e["emitter"].get<std::string>().find("GameplayJuice") != std::string::npos) return e;
    static const json none = json::object({{"live", -1}, {"emitting", false}});
    return none;
}

struct View {
    double y, size;
};
// Takes the size from the first camera's entry and the height from the scene object at that
// camera's path. Both are read without a check, so the dump must hold at least one camera and its
// object.
View Camera(const json& dump) {
    const json* cam = FindObject(dump, dump["cameras"][0]["path"].get<std::string>());
    return {(*cam)["position"][1].get<double>(), dump["cameras"][0]["size"].get<double>()};
}

// The shown glass: its path.
std::string ShownGlass(const json& dump) {
    // The first child switched on wins. An empty result means no glass is chosen, which the tests
    // use as their check for step 0.
    for (const json* o : ChildrenOf(dump, "GameplayJuice/CupControllerJuice"))
        if ((*o)["activeSelf"]) return (*o)["path"];
    return "";
}

size_t Count(const std::string& log, const std::string& text) {
    size_t n = 0;
    // Moves on by one character after a match, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

// Juice colours of the catalogue, by fruit template name.
std::map<std::string, Pixel> FruitColours() {
    // Keyed by template because the tests look colours up with the object names from the dumps. If
    // two items share a template, the later one replaces the earlier.
    std::map<std::string, Pixel> colours;
    json fruits = LoadJson(fs::path(SIP_SOURCE_DIR) / "content/catalogue/juice_fruits.json");
    for (const json& f : fruits["items"])
        colours[f["template"]] = FromHex(f["color"].get<std::string>().c_str());
    return colours;
}

// From the menu's button: glass, fruits twice with two blends, toppings twice, a decoration dropped
// on the glass, drinking by tilting, and Again; checked through dumps, the log and the pictures.
TEST(JuiceScenarioTest, TheWholeFlowFromGlassToAgain) {
    ScratchDir scratch;
    const fs::path& dir = scratch.path();
    // A failed run ends the test here, since the checks below all read files the run should have
    // written. The script's output is printed to show why.
    ASSERT_EQ(PlayScript(dir, "script", FlowScript(), "", kSeed), 0) << Slurp(dir / "script.out");
    // Reads the file anew on each call and returns it by value. Keep the result in a variable
    // before taking pointers or references into it.
    auto dump = [&](const char* name) { return LoadJson(dir / (std::string(name) + ".json")); };
    const std::string log = Slurp(dir / "game.log");

    json s0 = dump("s0");
    {
        SCOPED_TRACE("step 0: a glass is chosen at once");
        EXPECT_TRUE(Shown(s0, "panelGameplayJuice/buttonNext"));
        EXPECT_FALSE(Shown(s0, "panelMenu"));
        EXPECT_TRUE(Shown(s0, "panelGameplayJuice"));
        EXPECT_TRUE(Shown(s0, "holderGlasses"));
        EXPECT_NE(ShownGlass(s0), "");
        EXPECT_EQ(Plays(s0, "sound_cup_spawn"), 1);
        EXPECT_TRUE(Shown(s0, "GameplayJuice/Blender"));
        EXPECT_DOUBLE_EQ(Camera(s0).y, 0.0);
        EXPECT_DOUBLE_EQ(Camera(s0).size, 15.0);
    }
    {
        SCOPED_TRACE("step 1: two fruits dropped");
        json s1ad = dump("s1ad"), s1a = dump("s1a"), s1 = dump("s1");
        // Next asks for an interstitial; the player watches it, and no more are filled after it.
        EXPECT_EQ(s1ad["ads"]["fullscreen"], "interstitial");
        EXPECT_TRUE(s1a["ads"]["fullscreen"].is_null());
        // Next is withdrawn on entering the step and is back in s1, once fruits have been dropped.
        EXPECT_FALSE(Shown(s1a, "panelGameplayJuice/buttonNext"));
        EXPECT_TRUE(Shown(s1a, "holderFruits"));
        EXPECT_FALSE(Shown(s1a, "holderGlasses"));
        EXPECT_TRUE(Shown(s1, "panelGameplayJuice/buttonNext"));
        // Two, because the script presses the same list item twice.
        EXPECT_EQ(Names(s1, "GameplayJuice/FruitController").size(), 2u);
        EXPECT_EQ(Plays(s1, "sound_fruit_drop"), 2);
    }
    json s2 = dump("s2"), s2c = dump("s2c");
    {
        SCOPED_TRACE("step 2: juice only while held");
        json s2a = dump("s2a"), s2b = dump("s2b"), s2d = dump("s2d"), s2e = dump("s2e");
        EXPECT_TRUE(Shown(s2a, "objectHold"));
        EXPECT_FALSE(Shown(s2a, "holderFruits"));
        EXPECT_FALSE(Shown(s2a, "panelGameplayJuice/buttonNext"));
        // Taken half a second into the step with no finger down, so any drop here would have
        // poured by itself.
        EXPECT_EQ(Juice(s2b)["live"], 0);
        EXPECT_FALSE(Shown(s2b, "panelGameplayJuice/buttonNext"));
        EXPECT_GT(Juice(s2c)["live"], 0);
        EXPECT_TRUE(Juice(s2c)["emitting"]);
        // Compares the whole list, so a second sound playing at the same time fails as well.
        EXPECT_EQ(Sounds(s2c), std::vector<std::string>{"sound_blender_mixing 2 loop"});
        EXPECT_TRUE(s2c["haptics"]["choke"]);
        EXPECT_TRUE(Shown(s2c, "panelGameplayJuice/buttonNext"));
        // Released: liquid, sound and vibration stop at once, and the count stays.
        EXPECT_FALSE(Juice(s2d)["emitting"]);
        EXPECT_TRUE(Sounds(s2d).empty());
        EXPECT_FALSE(s2d["haptics"]["choke"]);
        // s2e is dumped half a second after s2d, so drops that vanish or keep coming after the
        // release show up as a difference. The limit of 7 further down equals about 0.022 s of
        // pouring at 320 drops a second.
        EXPECT_EQ(Juice(s2e)["live"], Juice(s2d)["live"]);
        // At most one physics step of pouring (320 drops a second) lies between the dump and the release.
        EXPECT_LE(Juice(s2d)["live"].get<int>() - Juice(s2c)["live"].get<int>(), 7);
        // The fruit being blended goes into the blades and shrinks on its way.
        const json* blade = FindObject(s2c, "GameplayJuice/Blender/Blade");
        ASSERT_TRUE(blade);
        // Distance in the x-y plane only; depth is left out. The blade pointer is used unchecked
        // inside, so the assertion above has to come first.
        auto toBlade = [&](const json& o) {
            return std::hypot(o["position"][0].get<double>() - (*blade)["position"][0].get<double>(),
                              o["position"][1].get<double>() - (*blade)["position"][1].get<double>());
        };
        // Kept in a named variable because the pointers in `lying` point into it.
        const json dropped = dump("s1");
        std::vector<const json*> lying = ChildrenOf(dropped, "GameplayJuice/FruitController");
        std::vector<const json*> blending = ChildrenOf(s2c, "GameplayJuice/FruitController");
        ASSERT_FALSE(lying.empty());
        ASSERT_FALSE(blending.empty());
        // Compares the first listed fruit of each dump. The two assertions before keep front() off
        // an empty list.
        const json &before = *lying.front(), &during = *blending.front();
        // A fruit lying 4 units from the blade, for example, must now be closer than 3.
        EXPECT_LT(toBlade(during), 0.75 * toBlade(before)) << "drawn towards the blades";
        EXPECT_LT(during["scale"][0].get<double>(), before["scale"][0].get<double>() * 0.9) << "cut up";
        // Held again long enough for both fruits.
        EXPECT_GT(Juice(s2)["live"].get<int>(), 2 * Juice(s2c)["live"].get<int>());
        EXPECT_TRUE(Names(s2, "GameplayJuice/FruitController").empty());
    }
    json s3 = dump("s3"), s4 = dump("s4");
    // The temporary dump lives until the end of this statement, which is enough because Names
    // returns copies.
    std::vector<std::string> firstRound = Names(dump("s1"), "GameplayJuice/FruitController");
    std::vector<std::string> secondRound = Names(s3, "GameplayJuice/FruitController");
    {
        SCOPED_TRACE("steps 3 and 4: another fruit, blended on top");
        EXPECT_TRUE(Shown(s3, "holderFruits"));
        EXPECT_FALSE(Shown(s3, "objectHold"));
        // The two fruits of the first round are used up by now, and this round presses the list
        // once.
        ASSERT_EQ(secondRound.size(), 1u);
        ASSERT_FALSE(firstRound.empty());
        // Both rounds press list item 0, so this rests on kSeed offering a different fruit there
        // each time.
        EXPECT_NE(secondRound[0], firstRound[0]);
        EXPECT_GT(Juice(s4)["live"], Juice(s2)["live"]);
        EXPECT_EQ(Juice(s3)["live"], Juice(s2)["live"]);
    }
    json s5 = dump("s5"), s6 = dump("s6");
    {
        SCOPED_TRACE("steps 5 and 6: toppings, the blender put away, the juice kept");
        json s5a = dump("s5a");
        EXPECT_FALSE(Shown(s5a, "GameplayJuice/Blender"));
        EXPECT_TRUE(Names(s5a, "GameplayJuice/FruitController").empty());
        // The camera has already moved down and closer three frames after Next; steps 0 and Again
        // expect height 0 and size 15.
        EXPECT_DOUBLE_EQ(Camera(s5a).y, -5.0);
        EXPECT_DOUBLE_EQ(Camera(s5a).size, 10.0);
        EXPECT_TRUE(Shown(s5a, "holderToppings"));
        EXPECT_EQ(Juice(s5a)["live"], Juice(s4)["live"]);
        EXPECT_EQ(Names(s5, "GameplayJuice/IngredientController").size(), 2u);
        EXPECT_TRUE(Shown(s6, "holderToppings"));
        // Toppings add up over the two steps: two from step 5 and one from step 6.
        EXPECT_EQ(Names(s6, "GameplayJuice/IngredientController").size(), 3u);
    }
    json s7 = dump("s7");
    {
        SCOPED_TRACE("step 7: one decoration dropped onto the glass");
        json s7a = dump("s7a"), s7b = dump("s7b");
        std::vector<const json*> decor = ChildrenOf(s7a, "GameplayJuice/DecorController");
        ASSERT_EQ(decor.size(), 1u);
        EXPECT_NEAR((*decor[0])["position"][0].get<double>(), -4.0, 0.1);  // from the left end
        EXPECT_FALSE(Shown(s7a, "holderDecors"));
        EXPECT_TRUE(Shown(s7a, "objectTap"));
        // Dumped half a second after the tap; s7 follows at least 0.7 s later, when the decoration
        // has landed.
        EXPECT_FALSE(Shown(s7b, "panelGameplayJuice/buttonNext"));  // still falling
        EXPECT_TRUE(Shown(s7, "panelGameplayJuice/buttonNext"));
        EXPECT_FALSE(Shown(s7, "objectTap"));
        decor = ChildrenOf(s7, "GameplayJuice/DecorController");
        ASSERT_EQ(decor.size(), 1u);
        const json* top = FindObject(s7, ShownGlass(s7) + "/Top");
        ASSERT_TRUE(top);
        // Height is checked tightly: with the glass top at 1.00, a resting height of 1.06 to 1.10
        // passes.
        EXPECT_NEAR((*decor[0])["position"][1].get<double>(), (*top)["position"][1].get<double>() + 0.08,
                    0.02);
        // The sideways check is loose, since where the decoration lands depends on the moment of
        // the tap. It started near -4, so it must have travelled towards the glass first.
        EXPECT_LT(std::abs((*decor[0])["position"][0].get<double>()), 2.0);
    }
    {
        SCOPED_TRACE("steps 8 and 9: drunk by tilting, then the again group");
        json s8a = dump("s8a"), s8 = dump("s8"), s9 = dump("s9");
        EXPECT_TRUE(Shown(s8a, "objectEnjoy"));
        EXPECT_FALSE(Shown(s8a, "panelGameplayJuice/buttonNext"));
        // s8a is dumped before the script tilts the device, so no juice may be missing yet.
        EXPECT_EQ(Juice(s8a)["live"], Juice(s4)["live"]);  // still in the glass
        EXPECT_LT(Juice(s8)["live"], Juice(s8a)["live"]);
        EXPECT_EQ(Sounds(s8), std::vector<std::string>{"sound_water_spill -1 loop"});
        EXPECT_FALSE(Shown(s8, "objectEnjoy"));
        EXPECT_TRUE(Shown(s8, "panelGameplayJuice/buttonNext"));
        EXPECT_TRUE(Shown(s9, "objectAgain"));
        // The ending card cheers: sparkles and the finished drink's sound.
        EXPECT_TRUE(Shown(s9, "objectAgain/Sparkles"));
        EXPECT_EQ(Plays(s9, "sound_drink_finished"), 1);
        EXPECT_FALSE(Shown(s9, "panelGameplayJuice/buttonNext"));
        // The script sets the tilt upright again before this step. The f suffix matters: -9.81f
        // widened to double is not the double -9.81, and the comparison allows only a few
        // last-place units.
        EXPECT_DOUBLE_EQ(s9["gravity"][1].get<double>(), -9.81f);
    }
    {
        SCOPED_TRACE("Again: back to step 0 with everything removed");
        json s10 = dump("s10");
        EXPECT_FALSE(Shown(s10, "objectAgain"));
        EXPECT_TRUE(Shown(s10, "holderGlasses"));
        EXPECT_TRUE(Shown(s10, "panelGameplayJuice/buttonNext"));
        EXPECT_NE(ShownGlass(s10), "");
        EXPECT_TRUE(Names(s10, "GameplayJuice/FruitController").empty());
        EXPECT_TRUE(Names(s10, "GameplayJuice/IngredientController").empty());
        EXPECT_TRUE(Names(s10, "GameplayJuice/DecorController").empty());
        // Zero also proves that the emitter is still there, because a missing one reads as -1.
        EXPECT_EQ(Juice(s10)["live"], 0);
        EXPECT_TRUE(Shown(s10, "GameplayJuice/Blender"));
        EXPECT_DOUBLE_EQ(Camera(s10).y, 0.0);
        EXPECT_DOUBLE_EQ(Camera(s10).size, 15.0);
    }
    {
        SCOPED_TRACE("both fruits' juices blended in the glass");
        std::map<std::string, Pixel> colours = FruitColours();
        // Must come before the lookups below, as operator[] on the map would quietly insert a
        // default colour for an unknown name.
        ASSERT_TRUE(colours.count(firstRound[0]) && colours.count(secondRound[0]));
        Pixel a = colours[firstRound[0]], b = colours[secondRound[0]];
        Picture picture(dir / "step5.png");
        ASSERT_TRUE(picture);
        // Built from s5, which the script dumps right after taking step5.png, so the positions
        // match the picture.
        ScreenMap map(s5);
        const json* glass = FindObject(s5, ShownGlass(s5));
        ASSERT_TRUE(glass);
        const double gx = (*glass)["position"][0], gy = (*glass)["position"][1];
        // A grid over the lower part of the glass, where the juice stands: the second round's juice
        // has blended into the first's, so the glass shows a blend of the two with much of each.
        int points = 0, blended = 0;
        double along = 0.0, along2 = 0.0;
        // The column limit is 1.41 rather than 1.4 so that rounding in the repeated additions
        // cannot drop the last column. Points are counted as they are visited, so the threshold
        // below follows the real grid.
        for (double ly = 0.8; ly <= 2.6; ly += 0.2)
            for (double lx = -1.4; lx <= 1.41; lx += 0.2) {
                Pixel p = picture.At(map.X(gx + lx), map.Y(gy + ly));
                ++points;
                BlendPlace place = PlaceBetween(p, a, b);
                if (place.distance > 60) continue;
                ++blended;
                along += place.t;
                along2 += place.t * place.t;
            }
        // At least half the points must lie near the blend; with 150 points that is 75. It also
        // guarantees that the divisions by `blended` below are not by zero.
        ASSERT_GE(blended, points / 2) << "the glass does not show the two juices' blend";
        // Spread is the standard deviation, the root of the mean square less the squared mean.
        // Half the points at 0.2 and half at 0.8 give mean 0.5, mean square 0.34 and spread 0.3,
        // which fails as two separate layers. The max keeps a tiny negative rounding result out of
        // the square root.
        const double mean = along / blended,
                     spread = std::sqrt(std::max(0.0, along2 / blended - mean * mean));
        EXPECT_GT(mean, 0.1) << "too little of " << firstRound[0];
        EXPECT_LT(mean, 0.9) << "too little of " << secondRound[0];
        EXPECT_LT(spread, 0.2) << "the juices lie apart, not blended (mean " << mean << ")";
        for (int step = 0; step <= 9; ++step)
            EXPECT_TRUE(fs::exists(dir / ("step" + std::to_string(step) + ".png"))) << step;
    }

    EXPECT_EQ(Count(log, "FIREBASE EVENT : Home_btn_fruitjuice_tap"), 1u);
    // Three fruit taps: two in step 1 and one in step 3. The toppings below add up the same way,
    // from steps 5 and 6.
    EXPECT_EQ(Count(log, "FIREBASE EVENT : Gameplay_btn_fruit_tap / paramKey:item_id"), 3u);
    EXPECT_EQ(Count(log, "FIREBASE EVENT : Gameplay_btn_topping_tap / paramKey:item_id"), 3u);
    EXPECT_EQ(Count(log, "FIREBASE EVENT : Gameplay_btn_Decor_tap / paramKey:item_id"), 1u);
    EXPECT_EQ(Problems(dir / "game.log"), std::vector<std::string>{});
}

// `--start juice` skips boot and menu and lands where the menu's button does.
TEST(JuiceScenarioTest, StartJuiceEntersTheModeAtStepZero) {
    ScratchDir scratch;
    const fs::path& dir = scratch.path();
    // Needs no long wait and closes no popup, because this start goes straight to the mode; twenty
    // frames are enough for step 0 to be set up.
    ASSERT_EQ(PlayScript(dir, "script", "frames 20\ndump start.json\n", "--start juice", kSeed), 0)
        << Slurp(dir / "script.out");
    json start = LoadJson(dir / "start.json");
    EXPECT_TRUE(Shown(start, "panelGameplayJuice"));
    EXPECT_FALSE(Shown(start, "panelMenu"));
    EXPECT_TRUE(Shown(start, "holderGlasses"));
    EXPECT_TRUE(Shown(start, "panelGameplayJuice/buttonNext"));
    EXPECT_NE(ShownGlass(start), "");
    EXPECT_TRUE(Shown(start, "GameplayJuice/Blender"));
    EXPECT_DOUBLE_EQ(Camera(start).size, 15.0);
}

}  // namespace
