#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/GameRun.h"
#include "support/ScratchDir.h"

using nlohmann::json;
namespace fs = std::filesystem;
using namespace testsupport;

namespace {

struct Road {
    const char* name;
    const char* args;
    // Pours, then ends with the liquid poured and the Back button in reach.
    const char* pour;
};

// Both taps of the two-colour tube held for a second and a half.
constexpr const char* kBobaPour = R"(frames 10
down 0 440 235
down 1 640 235
wait 1.5
up 0
up 1
)";
// The first launch's policy note closed, a fruit dropped and blended for two seconds.
constexpr const char* kJuicePour = R"(ads fill interstitial off
wait 1
press popPolicy/closeButtons_0
wait 1
press buttonNext
frames 3
publish Fruit 1
wait 1.5
press buttonNext
frames 3
down 0 540 1500
wait 2
up 0
)";

class LeavingAModeTest : public testing::TestWithParam<Road> {};

// Pour, then Back: on the menu no drop is left, none falls across it, none stays simulated.
TEST_P(LeavingAModeTest, BackToTheMenuTakesThePouredLiquidAlong) {
    ScratchDir scratch;
    const fs::path& dir = scratch.path();
    const std::string script = std::string(GetParam().pour) +
                               "frames 2\ndump poured.json\npress buttonBack\nframes 2\ndump menu.json\n"
                               "wait 1\ndrops later.json\n";
    ASSERT_EQ(PlayScript(dir, "script", script, GetParam().args), 0) << Slurp(dir / "script.out");
    json poured = LoadLight(dir / "poured.json"), menu = LoadJson(dir / "menu.json");
    ASSERT_GT(Live(poured), 100) << "nothing was poured";
    const json* panel = FindObject(menu, "panelMenu");
    ASSERT_TRUE(panel);
    EXPECT_TRUE((*panel)["active"]);
    EXPECT_EQ(Live(menu), 0);
    EXPECT_EQ(LoadJson(dir / "later.json")["drops"], json::array());
}

INSTANTIATE_TEST_SUITE_P(Modes, LeavingAModeTest,
                         testing::Values(Road{"BubbleTea", "--start boba --recipe 11", kBobaPour},
                                         Road{"Juice", "--start juice", kJuicePour}),
                         [](const testing::TestParamInfo<Road>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
