#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sdk/ads/AdLayout.h"
#include "support/GameRun.h"
#include "support/Picture.h"
#include "support/ScratchDir.h"

using nlohmann::json;
namespace fs = std::filesystem;
using testsupport::FindObject;
using testsupport::LoadJson;
using testsupport::PlayScript;

namespace {

// A swipe of finger 0 from x0 to x1 (or y0 to y1) over a few frames.
std::string Swipe(int x0, int y0, int x1, int y1) {
    std::string s = "down 0 " + std::to_string(x0) + " " + std::to_string(y0) + "\nframes 1\n";
    for (int i = 1; i <= 3; ++i)
        s += "move 0 " + std::to_string(x0 + (x1 - x0) * i / 3) + " " +
             std::to_string(y0 + (y1 - y0) * i / 3) + "\nframes 1\n";
    return s + "up 0\nwait 0.6\n";
}

bool ActiveSelf(const json& dump, const std::string& suffix) {
    const json* o = FindObject(dump, suffix);
    return o && (*o)["activeSelf"].get<bool>();
}

std::string Prefs(const json& dump, const char* key) {
    return dump["prefs"].contains(key) ? dump["prefs"][key].dump() : "missing";
}

// The menus the toolbar shows: topping, straw, cup.
std::string Menus(const json& d) {
    std::string s;
    for (const char* m : {"menuIngredients", "menuStraws", "menuCups"}) s += ActiveSelf(d, m) ? '1' : '0';
    return s;
}

// Analytics events of the game's own taps in the file's last launch (each begins with "open_app"),
// as "name key=value"; the advertising lifecycle has its own tests.
std::vector<std::string> TapEvents(const fs::path& file) {
    std::vector<std::string> out;
    for (const json& e : testsupport::LoadJsonLines(file)) {
        std::string name = e.value("event", "");
        if (name == "open_app") out.clear();
        if (name.rfind("ad_", 0) == 0) continue;
        std::string params;
        for (const json& p : e["params"]) params += " " + p[0].get<std::string>() + "=" + p[1].dump();
        out.push_back(name + params);
    }
    return out;
}

// Screen boxes (pixels, origin top left) where a button must not be: outside the safe area, under
// the banner's strip or the medium rectangle while they show.
void ExpectButtonsClear(const json& dump, const std::string& what) {
    const float w = dump["screen"]["width"], h = dump["screen"]["height"];
    const json& sa = dump["screen"]["safeArea"];
    const float safeLeft = sa[0], safeBottom = sa[1], safeW = sa[2], safeH = sa[3];
    sdk::AdScreenState state;
    state.banner.shown = dump["ads"]["banner"];
    state.mrec.shown = dump["ads"]["mrec"];
    sdk::AdLayout ads = sdk::AdLayout::For(state, {w, h}, {safeLeft, safeBottom, safeW, safeH});
    auto topLeft = [h](sip::Rect r) { return sip::Rect{r.x, h - r.y - r.h, r.w, r.h}; };
    std::vector<std::pair<const char*, sip::Rect>> covered;
    if (state.banner.shown) covered.emplace_back("banner", topLeft(ads.bannerStrip));
    if (state.mrec.shown) covered.emplace_back("medium rectangle", topLeft(ads.mrec));
    int checked = 0;
    for (const json& b : dump["buttons"]) {
        const std::string path = b["path"];
        sip::Rect r{b["rect"][0], b["rect"][1], b["rect"][2], b["rect"][3]};
        ++checked;
        const float safeTop = h - safeBottom - safeH;
        EXPECT_TRUE(r.x >= safeLeft - 0.5f && r.y >= safeTop - 0.5f && r.x + r.w <= safeLeft + safeW + 0.5f &&
                    r.y + r.h <= safeTop + safeH + 0.5f)
            << what << ": " << path << " leaves the safe area";
        for (auto& [name, c] : covered)
            EXPECT_FALSE(r.x < c.x + c.w && c.x < r.x + r.w && r.y < c.y + c.h && c.y < r.y + r.h)
                << what << ": " << path << " lies under the " << name;
    }
    EXPECT_GT(checked, 3) << what;
}

// The boot road to the menu: splash, loading bar and iris take about 7.5 s on the first launch and
// 9.5 s on later ones, which end in an app-open ad that the person closes.
const std::string kBootToMenuFirst = "wait 8.5\n";
const std::string kBootToMenuLater = "wait 10.5\nads leave\nwait 0.6\n";

const std::string kFirstLaunch = kBootToMenuFirst + R"(dump first.json
screenshot menu_policy.png
press popPolicy/closeButtons_0
wait 0.6
press buttonPlay
wait 0.3
dump interstitial.json
ads leave
wait 0.6
dump recipes.json
screenshot recipes.png
)" + Swipe(900, 1000, 200, 1000) +
                                 Swipe(900, 1000, 200, 1000) + R"(dump last_page.json
press Item_Boba_20
wait 0.3
dump rewarded.json
ads finish
wait 0.6
dump boba.json
press buttonTopping
wait 0.4
dump menus_1.json
press buttonStraw
wait 0.4
dump menus_2.json
press buttonCup
wait 0.4
dump menus_3.json
screenshot play.png
press buttonCup
wait 0.4
dump menus_4.json
)" + Swipe(140, 1300, 140, 700) + R"(wait 1
press Item_Topping_19
wait 0.3
dump topping_offer.json
ads finish
frames 3
dump topping_dropped.json
wait 0.5
press buttonPhoto
frames 3
dump photo.json
key down Space
frames 2
key up Space
frames 2
wait 2
press buttonBack
wait 0.6
dump back.json
)";

// The fourth press of play offers the rate-us popup; the first press shows an interstitial.
const std::string kSecondLaunch = kBootToMenuLater + R"(dump second.json
press buttonPlay
wait 0.3
ads leave
wait 0.6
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
dump third_press.json
press buttonPlay
wait 0.6
dump fourth_press.json
press starButtonList_2
frames 2
screenshot stars_3.png
dump stars.json
press starButtonList_0
frames 2
screenshot stars_1.png
press buttonYes
wait 0.6
dump rated.json
)";

TEST(FrontEndRoad, FromTheFirstLaunchThroughARecipeAndAToppingUnlockToTheRateUsOfTheSecond) {
    testsupport::ScratchDir scratch;
    const fs::path& dir = scratch.path();
    ASSERT_EQ(PlayScript(dir, "first", kFirstLaunch), 0) << testsupport::Slurp(dir / "first.out");
    EXPECT_EQ(testsupport::Slurp(dir / "game.log").find("placeholder"), std::string::npos);

    // The menu opens with the policy over it, the banner shown and the medium rectangle hidden.
    json first = LoadJson(dir / "first.json");
    EXPECT_TRUE(ActiveSelf(first, "panelMenu"));
    EXPECT_EQ(first["popups"], json::array({"popPolicy"}));
    EXPECT_EQ(first["ads"]["banner"], true);
    EXPECT_EQ(first["ads"]["mrec"], false);
    EXPECT_EQ(Prefs(first, "DataIsFirstSession"), "0");

    // Play: an interstitial, the recipe choice, the menu hidden.
    json inter = LoadJson(dir / "interstitial.json");
    EXPECT_EQ(inter["ads"]["fullscreen"], "interstitial");
    json recipes = LoadJson(dir / "recipes.json");
    EXPECT_EQ(recipes["popups"], json::array({"popChooseBoba"}));
    EXPECT_FALSE(ActiveSelf(recipes, "panelMenu"));
    EXPECT_TRUE(ActiveSelf(recipes, "pagination/Toggle_0"));

    // Two swipes reach the last page (recipes 19 and 20); the locked recipe 20 offers a video.
    json last = LoadJson(dir / "last_page.json");
    bool sawRecipe20 = false;
    for (const json& b : last["buttons"]) {
        std::string p = b["path"];
        sawRecipe20 |= p.ends_with("Page_2/Item_Boba_20");
        EXPECT_EQ(p.find("Page_0/"), std::string::npos) << "the first page is still in view: " << p;
    }
    EXPECT_TRUE(sawRecipe20);
    EXPECT_EQ(LoadJson(dir / "rewarded.json")["ads"]["fullscreen"], "rewarded");

    // Watched to the end: the recipe's cup is unlocked on disk, the mode starts with its tap and cup.
    json boba = LoadJson(dir / "boba.json");
    EXPECT_EQ(Prefs(boba, "DataLockedGlasses"), "\"4,6,8\"");
    EXPECT_TRUE(ActiveSelf(boba, "GameplayNormal"));
    EXPECT_TRUE(ActiveSelf(boba, "CupController/Cup_10"));
    EXPECT_TRUE(ActiveSelf(boba, "TapperController/TubeTwo"));  // recipe 20 pours two colours
    EXPECT_TRUE(boba["popups"].empty());
    EXPECT_EQ(boba["ads"]["banner"], true);
    EXPECT_EQ(boba["ads"]["mrec"], false);

    // The toolbar: toppings stay, straws and cups exclude each other.
    const char* menus[] = {"100", "110", "101", "100"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Menus(LoadJson(dir / ("menus_" + std::to_string(i + 1) + ".json"))), menus[i]) << i;

    // A locked topping: the video, then unlocked on disk and dropped at once.
    EXPECT_EQ(LoadJson(dir / "topping_offer.json")["ads"]["fullscreen"], "rewarded");
    json dropped = LoadJson(dir / "topping_dropped.json");
    EXPECT_EQ(Prefs(dropped, "DataLockedToppings"), "\"8,10,12,16\"");
    EXPECT_TRUE(ActiveSelf(dropped, "IngredientController/Topping_19"));

    // The camera button: a flash, a note and the drink's picture under photos/; Space a developer
    // capture at twice the screen's size.
    json photo = LoadJson(dir / "photo.json");
    EXPECT_TRUE(ActiveSelf(photo, "panelGameplayNormal/PhotoNote"));
    EXPECT_TRUE(ActiveSelf(photo, "panelGameplayNormal/PhotoFlash"));
    std::vector<fs::path> photos, shots;
    for (auto& e : fs::directory_iterator(dir / "photos")) photos.push_back(e.path());
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("shot_", 0) == 0) shots.push_back(e.path());
    ASSERT_EQ(photos.size(), 1u);
    EXPECT_EQ(photos[0].extension(), ".png");
    testsupport::Picture picture(photos[0]);
    EXPECT_EQ(picture.width(), 1080);
    ASSERT_EQ(shots.size(), 1u);
    testsupport::Picture shot(shots[0]);
    EXPECT_EQ(shot.width(), 2160);
    EXPECT_EQ(shot.height(), 3840);
    EXPECT_FALSE(ActiveSelf(LoadJson(dir / "back.json"), "panelGameplayNormal/PhotoNote"));

    // Back: the menu with the medium rectangle.
    json back = LoadJson(dir / "back.json");
    EXPECT_TRUE(ActiveSelf(back, "panelMenu"));
    EXPECT_FALSE(ActiveSelf(back, "GameplayNormal"));
    EXPECT_EQ(back["ads"]["mrec"], true);
    EXPECT_EQ(back["ads"]["banner"], false);

    json prefs = LoadJson(dir / "prefs.json");
    EXPECT_EQ(prefs["DataLockedGlasses"], "4,6,8");
    EXPECT_EQ(prefs["DataLockedToppings"], "8,10,12,16");

    // The road's taps in the analytics log, in order.
    EXPECT_EQ(TapEvents(dir / "analytics.jsonl"), (std::vector<std::string>{
                                                      "open_app =\"\"",
                                                      "Home_btn_play_tap =\"\"",
                                                      "Home_btn_boba_tap item_id=\"20\"",
                                                      "Gameplay_btn_topping_tap =\"\"",
                                                      "Gameplay_btn_straw_tap =\"\"",
                                                      "Gameplay_btn_glasses_tap =\"\"",
                                                      "Gameplay_btn_glasses_tap =\"\"",
                                                      "Gameplay_btn_topping_tap item_id=\"19\"",
                                                      "Gameplay_btn_camera_tap =\"\"",
                                                      "Gameplay_btn_back_tap =\"\"",
                                                  }));

    // A second launch: no policy, both unlocks kept, the medium rectangle under the menu.
    ASSERT_EQ(PlayScript(dir, "second", kSecondLaunch), 0) << testsupport::Slurp(dir / "second.out");
    json second = LoadJson(dir / "second.json");
    EXPECT_TRUE(second["popups"].empty());
    EXPECT_EQ(second["ads"]["mrec"], true);
    EXPECT_EQ(second["ads"]["banner"], false);
    EXPECT_EQ(Prefs(second, "DataLockedGlasses"), "\"4,6,8\"");
    EXPECT_EQ(Prefs(second, "DataLockedToppings"), "\"8,10,12,16\"");

    EXPECT_EQ(LoadJson(dir / "third_press.json")["popups"], json::array());
    json fourth = LoadJson(dir / "fourth_press.json");
    EXPECT_EQ(fourth["popups"], json::array({"popRateUs", "popChooseBoba"}));

    // The third star lights the first three; the first afterwards only itself.
    json stars = LoadJson(dir / "stars.json");
    auto lit = [&](const fs::path& png) {
        testsupport::Picture pic(png);
        std::string s;
        for (int i = 0; i < 5; ++i)
            for (const json& b : stars["buttons"])
                if (b["path"].get<std::string>().ends_with("starButtonList_" + std::to_string(i))) {
                    int cx = int(b["rect"][0].get<float>() + b["rect"][2].get<float>() / 2);
                    int cy = int(b["rect"][1].get<float>() + b["rect"][3].get<float>() * 0.6f);
                    s += testsupport::ColourDistance(pic.At(cx, cy), testsupport::FromHex("#f8c945")) < 90
                             ? '*'
                             : '.';
                }
        return s;
    };
    EXPECT_EQ(lit(dir / "stars_3.png"), "***..");
    EXPECT_EQ(lit(dir / "stars_1.png"), "*....");

    json rated = LoadJson(dir / "rated.json");
    EXPECT_EQ(rated["urls"],
              json::array({"https://play.google.com/store/apps/details?id=com.sipstudio.drinks"}));
    EXPECT_EQ(Prefs(rated, "DataIsRated"), "1");
    EXPECT_EQ(rated["popups"], json::array({"popChooseBoba"}));
    const std::string play = "Home_btn_play_tap =\"\"";
    EXPECT_EQ(TapEvents(dir / "analytics.jsonl"),
              (std::vector<std::string>{"open_app =\"\"", play, play, play, play}));
}

// Every button a finger can reach stays inside the safe area and clear of the ads, on the menu, the
// recipe choice and the play screen with its menus open, on the default screen, with a notch and a
// home bar, and on a tall phone.
TEST(FrontEndRoad, NoButtonLiesUnderTheAdsOrTheInsets) {
    const std::string script = kBootToMenuFirst + R"(dump policy.json
press popPolicy/closeButtons_0
wait 0.6
press buttonPlay
wait 0.3
ads leave
wait 0.6
dump recipes.json
press popChooseBoba/closeButtons_0
wait 0.6
dump menu.json
press buttonPlay
wait 0.6
press Item_Boba_1
wait 0.6
press buttonTopping
wait 0.4
press buttonCup
wait 0.4
dump play_cups.json
press buttonStraw
wait 0.4
dump play_straws.json
)";
    for (const char* args :
         {"", "--insets 0,110,0,70", "--screen 1080x2400", "--screen 720x1280 --insets 30,60,30,40"}) {
        testsupport::ScratchDir scratch;
        const fs::path& dir = scratch.path();
        ASSERT_EQ(PlayScript(dir, "layout", script, args), 0)
            << args << testsupport::Slurp(dir / "layout.out");
        for (const char* dump : {"policy", "recipes", "menu", "play_cups", "play_straws"})
            ExpectButtonsClear(LoadJson(dir / (std::string(dump) + ".json")), std::string(args) + " " + dump);
        EXPECT_EQ(LoadJson(dir / "menu.json")["ads"]["mrec"], true) << args;
    }
}

}  // namespace
