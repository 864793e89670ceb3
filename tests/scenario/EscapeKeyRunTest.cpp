#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/ScratchDir.h"

using nlohmann::json;
namespace fs = std::filesystem;
using testsupport::FindObject;
using testsupport::LoadJson;

namespace {

const std::string kEscape = "key down Escape\nframes 1\nkey up Escape\n";

// Escape closes the top popup as its close button does (Later on the rate-us popup), waits while a
// full-screen ad is up, closes the open item menus as their toggles do, then leaves the mode as the
// back button does.
TEST(EscapeKeyRun, ClosesThePopupsThenTheMenusThenLeavesTheMode) {
    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    const std::string again = "press buttonPlay\nwait 0.6\n" + kEscape + "wait 0.6\n";
    const std::string script =
        "wait 8.5\n" + kEscape + "wait 0.6\ndump policy.json\n" + "press buttonPlay\nwait 0.3\n" + kEscape +
        "frames 2\ndump ad.json\n" + "ads leave\nwait 0.6\n" + kEscape + "wait 0.6\ndump recipes.json\n" +
        again + again + "press buttonPlay\nwait 0.6\n" + kEscape + "wait 0.6\ndump rate.json\n" +
        "press Item_Boba_1\nwait 0.6\npress buttonTopping\nwait 0.4\ndump menu.json\n" + kEscape +
        "wait 0.4\ndump closed.json\n" + kEscape + "wait 0.6\ndump back.json\n";
    ASSERT_EQ(testsupport::PlayScript(dir, "escape", script), 0) << testsupport::Slurp(dir / "escape.out");

    auto active = [&](const char* file, const char* object) {
        const json dump = LoadJson(dir / file);
        const json* o = FindObject(dump, object);
        return o && (*o)["active"].get<bool>();
    };
    const json policy = LoadJson(dir / "policy.json");
    EXPECT_EQ(policy["popups"], json::array());
    EXPECT_EQ(policy["prefs"]["DataIsFirstSession"], 0);
    const json ad = LoadJson(dir / "ad.json");  // the ad has the screen: nothing closes under it
    EXPECT_EQ(ad["ads"]["fullscreen"], "interstitial");
    EXPECT_EQ(ad["popups"], json::array({"popChooseBoba"}));
    EXPECT_EQ(LoadJson(dir / "recipes.json")["popups"], json::array());
    EXPECT_TRUE(active("recipes.json", "panelMenu"));
    // The fourth press opened the rate-us popup over the recipes: Escape answered Later.
    const json rate = LoadJson(dir / "rate.json");
    EXPECT_EQ(rate["popups"], json::array({"popChooseBoba"}));
    EXPECT_EQ(rate["prefs"]["DataIsRated"], 1);

    EXPECT_TRUE(active("menu.json", "menuIngredients"));
    EXPECT_FALSE(active("closed.json", "menuIngredients"));
    EXPECT_TRUE(active("closed.json", "buttonBack"));
    EXPECT_TRUE(active("back.json", "panelMenu"));
    EXPECT_FALSE(active("back.json", "buttonBack"));

    std::vector<std::string> taps;
    for (const json& e : testsupport::LoadJsonLines(dir / "analytics.jsonl")) {
        const std::string name = e.value("event", "");
        if (name.rfind("Gameplay_", 0) == 0) taps.push_back(name);
    }
    EXPECT_EQ(taps, (std::vector<std::string>{"Gameplay_btn_topping_tap", "Gameplay_btn_topping_tap",
                                              "Gameplay_btn_back_tap"}));
}

}  // namespace
