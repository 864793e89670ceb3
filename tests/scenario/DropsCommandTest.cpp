#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "support/GameRun.h"
#include "support/ScratchDir.h"

using nlohmann::json;
namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// A second of pouring from both taps, looked at by `drops` and `dump` in the same frame: every live
// drop is listed once, where the camera shows it, with its emitter; the boxes are those of the
// shown solids and areas, in world units.
TEST(DropsCommandTest, ListsEveryLiveDropAndTheShownColliders) {
    ScratchDir scratch;
    const fs::path& dir = scratch.path();
    const std::string script =
        "frames 10\ndown 0 440 235\ndown 1 640 235\nwait 1\ndrops drops.json\n"
        "dump state.json\n";
    ASSERT_EQ(PlayScript(dir, "script", script, "--start boba --recipe 11"), 0) << Slurp(dir / "script.out");
    json drops = LoadJson(dir / "drops.json"), state = LoadJson(dir / "state.json");

    std::map<std::string, int> live, listed;
    for (const json& e : state["liquid"])
        if (e["live"].get<int>() > 0) live[e["emitter"]] = e["live"];
    ASSERT_EQ(live.size(), 2u) << "both taps pour";
    ScreenMap map(state);
    const std::regex hex("#[0-9a-f]{6}");
    for (const json& d : drops["drops"]) {
        ++listed[d["emitter"].get<std::string>()];
        EXPECT_NEAR(d["x"].get<double>(), map.X(d["wx"].get<double>()), 1.0);
        EXPECT_NEAR(d["y"].get<double>(), map.Y(d["wy"].get<double>()), 1.0);
        EXPECT_GE(d["speed"].get<double>(), 0.0);
        EXPECT_TRUE(std::regex_match(d["color"].get<std::string>(), hex)) << d["color"];
        EXPECT_TRUE(d["sleeping"].is_boolean());
    }
    EXPECT_EQ(listed, live);
    // Falling from the nozzles: some drops are fast.
    double fastest = 0.0;
    for (const json& d : drops["drops"]) fastest = std::max(fastest, d["speed"].get<double>());
    EXPECT_GT(fastest, 5.0);

    const json& bounds = drops["bounds"];
    auto box = [&](const std::string& path) -> std::array<double, 4> {
        if (!bounds.contains(path)) return {NAN, NAN, NAN, NAN};
        const json& b = bounds[path];
        return {b["min"][0], b["min"][1], b["max"][0], b["max"][1]};
    };
    // The drinking boundary: a 13 by 23 area about the origin (within the shapes' skin).
    std::array<double, 4> area = box("Home/GameplayNormal/BoxBoundary");
    std::array<double, 4> expected{-6.5, -11.5, 6.5, 11.5};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(area[k], expected[k], 0.01) << k;
    // The recipe's cup stands on the counter, its walls around the poured liquid; hidden cups and
    // the one-tap tube are not listed.
    std::array<double, 4> cup = box("Home/GameplayNormal/CupController/Cup_1");
    EXPECT_LT(cup[1], -4.9);
    EXPECT_GT(cup[3], 0.0);
    EXPECT_FALSE(bounds.contains("Home/GameplayNormal/CupController/Cup_2"));
    EXPECT_FALSE(bounds.contains("Home/GameplayNormal/TapperController/TubeOne/TubeOneTapOne"));
    EXPECT_TRUE(bounds.contains("Home/GameplayNormal/TapperController/TubeTwo/TubeTwoTapOne"));
}

}  // namespace
