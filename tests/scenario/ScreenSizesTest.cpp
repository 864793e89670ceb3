#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "sdk/ads/AdLayout.h"
#include "support/GameRun.h"
#include "support/ScratchDir.h"

using nlohmann::json;
using testsupport::LoadJson;
using testsupport::PlayScript;

namespace {

// Every screen a player reaches, each dumped as "<name>.json": the first launch's privacy note,
// the menu, the recipe choice, the rate-us offer, the bubble-tea mode with each item menu and its
// drink drunk to the end, the menu again (now with its medium rectangle), each step of the juice mode and the offline cover.
const char* const kScreens[] = {"policy", "menu",   "recipes", "rateus", "boba",   "toppings", "straws",
                                "cups",   "finished", "menu2",  "juice0",  "juice1", "juice2", "juice5",   "juice7",
                                "juice7b", "juice8", "juice9", "offline"};

// No interstitials: the screens under them are what is checked, and their timing is the ads' own.
const std::string kVisit = R"(ads fill interstitial off
wait 8.5
dump policy.json
press popPolicy/closeButtons_0
wait 0.6
dump menu.json
press buttonPlay
wait 0.9
dump recipes.json
press popChooseBoba/closeButtons_0
wait 0.6
press buttonPlay
wait 0.6
press popChooseBoba/closeButtons_0
wait 0.6
press buttonPlay
wait 0.6
press popChooseBoba/closeButtons_0
wait 0.6
press buttonPlay
wait 0.6
dump rateus.json
press buttonLater
wait 0.6
press Item_Boba_1
wait 0.6
dump boba.json
press buttonTopping
wait 0.4
dump toppings.json
press buttonStraw
wait 0.4
dump straws.json
press buttonCup
wait 0.4
dump cups.json
press buttonCup
wait 0.4
down 0 TubeOneTapOne
wait 2
up 0
wait 1
tilt 1 0.2 0
wait 7
tilt 0 -1 0
wait 1.5
dump finished.json
press buttonBack
wait 0.6
dump menu2.json
press buttonFruitJuice
frames 10
dump juice0.json
press buttonNext
frames 3
press listItemJuiceFruits_0
wait 1.2
dump juice1.json
press buttonNext
frames 3
wait 0.5
dump juice2.json
down 0 540 1500
wait 4
up 0
frames 1
press buttonNext
frames 3
press listItemJuiceFruits_0
wait 1.5
press buttonNext
frames 3
down 0 540 1500
wait 3.5
up 0
frames 1
press buttonNext
frames 3
press listItemJuiceToppings_0
wait 1.5
dump juice5.json
press buttonNext
frames 3
press listItemJuiceToppings_0
wait 1.5
press buttonNext
frames 3
dump juice7.json
press listItemJuiceDecors_0
frames 3
dump juice7b.json
wait 0.9
tap 540 1500
wait 1.2
press buttonNext
frames 3
dump juice8.json
tilt 1 0.2 0
wait 3
tilt 0 -1 0
wait 0.5
press buttonNext
frames 3
dump juice9.json
network off
wait 1.5
dump offline.json
)";

struct Box {
    float x, y, w, h;  // screen pixels, origin top left
    static Box Of(const json& rect) { return {rect[0], rect[1], rect[2], rect[3]}; }
    bool Overlaps(const Box& o, float by = 0.5f) const {
        return x + by < o.x + o.w && o.x + by < x + w && y + by < o.y + o.h && o.y + by < y + h;
    }
    bool Inside(const Box& o) const {
        const float e = 0.5f;
        return x >= o.x - e && y >= o.y - e && x + w <= o.x + o.w + e && y + h <= o.y + o.h + e;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "]";
}

// One path lies under the other.
bool Nested(const std::string& a, const std::string& b) {
    return a.rfind(b + "/", 0) == 0 || b.rfind(a + "/", 0) == 0;
}

// What the backgrounds draw where a text on the wall or the toolbar must not sit, as shares of the
// screen (the backgrounds are stretched over it): the bunting across the wall and the jar shelf.
Box Bunting(float w, float h) {
    return {0.0f, 0.10f * h, w, 0.066f * h};
}
Box Shelf(float w, float h) {
    return {0.029f * w, 0.446f * h, 0.178f * w, 0.109f * h};
}

// Texts drawn straight on the wall, with no card or ribbon behind them.
bool OnTheWall(const std::string& path) {
    for (const char* suffix : {"MenuContent/Subtitle", "objectTap/Text", "objectHold/Text", "objectEnjoy/Text"})
        if (path.size() >= std::string(suffix).size() &&
            path.compare(path.size() - std::string(suffix).size(), std::string::npos, suffix) == 0)
            return true;
    return false;
}

using Case = std::tuple<std::string, std::string>;  // screen size, language

class ScreenSizes : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenSizes, EveryScreenKeepsItsButtonsAndTextsOnScreenAndApart) {
    const auto& [size, lang] = GetParam();
    testsupport::ScratchDir scratch;
    ASSERT_EQ(PlayScript(scratch.path(), "visit", kVisit, "--screen " + size + " --lang " + lang), 0)
        << testsupport::Slurp(scratch.path() / "visit.out");
    for (const char* screen : kScreens) {
        SCOPED_TRACE(screen);
        const json dump = LoadJson(scratch.path() / (std::string(screen) + ".json"));
        ASSERT_TRUE(dump.contains("buttons")) << "no dump";
        const float w = dump["screen"]["width"], h = dump["screen"]["height"];
        const json& sa = dump["screen"]["safeArea"];
        const Box safe{sa[0], h - sa[1].get<float>() - sa[3].get<float>(), sa[2], sa[3]};
        sdk::AdScreenState ads;
        ads.banner.shown = dump["ads"]["banner"];
        ads.mrec.shown = dump["ads"]["mrec"];
        const sdk::AdLayout layout = sdk::AdLayout::For(ads, {w, h}, {sa[0], sa[1], sa[2], sa[3]});
        std::vector<std::pair<const char*, Box>> covered;
        auto topLeft = [h](sip::Rect r) { return Box{r.x, h - r.y - r.h, r.w, r.h}; };
        if (ads.banner.shown) covered.emplace_back("banner", topLeft(layout.bannerStrip));
        if (ads.mrec.shown) covered.emplace_back("medium rectangle", topLeft(layout.mrec));
        const bool scene = dump["popups"].empty() && screen != std::string("offline");
        if (screen == std::string("finished")) {
            EXPECT_TRUE(testsupport::ShownIn(dump, "FinishedBanner")) << "the drink was not drunk to the end";
        }

        std::vector<std::pair<std::string, Box>> reachable;
        for (const json& b : dump["buttons"]) {
            if (!b.value("reachable", true)) continue;
            const std::string path = b["path"];
            const Box box = Box::Of(b["rect"]);
            EXPECT_TRUE(box.Inside(safe)) << path << " " << box << " leaves the safe area";
            for (auto& [name, c] : covered) EXPECT_FALSE(box.Overlaps(c)) << path << " lies under the " << name;
            if (scene && path.find("PlayUI/button") != std::string::npos) {
                EXPECT_FALSE(box.Overlaps(Shelf(w, h))) << path << " " << box << " covers the jar shelf";
            }
            for (auto& [other, otherBox] : reachable) {
                if (!Nested(path, other)) {
                    EXPECT_FALSE(box.Overlaps(otherBox))
                        << path << " " << box << " overlaps " << other << " " << otherBox;
                }
            }
            reachable.emplace_back(path, box);
        }
        // The offline cover takes every touch; its one button needs a settings program on the desktop.
        if (screen != std::string("offline")) {
            EXPECT_FALSE(reachable.empty());
        }

        const Box whole{0.0f, 0.0f, w, h};
        for (const json& t : dump["texts"]) {
            const std::string path = t["path"];
            const Box box = Box::Of(t["rect"]);
            EXPECT_TRUE(box.Inside(whole)) << path << " " << box << " runs off the screen";
            EXPECT_FALSE(t["lines"].empty()) << path;
            // Japanese lines never begin with closing punctuation.
            for (const json& line : t["lines"])
                for (const char* mark : {"。", "、", "」", "！", "？", "ー"})
                    EXPECT_NE(line.get<std::string>().rfind(mark, 0), 0u) << path << ": " << line;
            if (scene && OnTheWall(path)) {
                EXPECT_FALSE(box.Overlaps(Bunting(w, h), 4.0f)) << path << " " << box << " sits on the bunting";
            }
        }
    }
}

std::string Name(const ::testing::TestParamInfo<Case>& info) {
    return std::get<0>(info.param) + "_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizes,
                         ::testing::Combine(::testing::Values("720x1280", "1080x1920", "1080x2400", "1170x2532",
                                                              "1440x3200", "1536x2048"),
                                            ::testing::Values("en", "ja")),
                         Name);

}  // namespace
