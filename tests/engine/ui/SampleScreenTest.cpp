// Draws the sample menu headless and writes it as a PNG into the build folder for a look by eye.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/Screen.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "support/UiSampleScreen.h"

using namespace sip;

namespace {

Color PixelAt(SDL_Surface* s, glm::vec2 screen) {
    int x = static_cast<int>(screen.x), y = s->h - 1 - static_cast<int>(screen.y);
    Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    return {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f, 1.0f};
}

glm::vec2 Centre(HeadlessHarness& h, const std::string& name) {
    Rect r;
    GameObject* go = h.Find(name);
    EXPECT_TRUE(go && UI::ScreenRect(*go, r)) << name;
    return r.center();
}

void ExpectNear(Color c, Color want, const std::string& what) {
    EXPECT_NEAR(c.r, want.r, 0.08f) << what;
    EXPECT_NEAR(c.g, want.g, 0.08f) << what;
    EXPECT_NEAR(c.b, want.b, 0.08f) << what;
}

}  // namespace

TEST(UiSampleScreenTest, DrawsAFinishedMenu) {
    DisplayOptions options;
    options.headless = true;
    std::string error;
    auto display = Display::Open(options, error);
    ASSERT_TRUE(display) << error;
    HeadlessHarness h;
    auto& render = h.engine().AddSystem<RenderSystem>(*display);
    render.SetDrawEveryFrame(false);  // only the captures draw
    h.Boot("UiSample", [](Scene&) { sample::BuildUiSampleScreen(); });
    h.Step(2);
    ASSERT_TRUE(render.Capture(std::string(SIP_TEST_BINARY_DIR) + "/ui_sample.png", 1, &error)) << error;

    SDL_Surface* s = render.CaptureSurface(1, &error);
    ASSERT_TRUE(s) << error;
    // The play button's pink under its label's gap, the juice button's orange.
    glm::vec2 play = Centre(h, "ButtonPlay");
    ExpectNear(PixelAt(s, play + glm::vec2(-250, 0)), {1.0f, 0.42f, 0.6f, 1}, "play button");
    glm::vec2 juice = Centre(h, "ButtonJuice");
    ExpectNear(PixelAt(s, juice + glm::vec2(-180, 0)), {1.0f, 0.7f, 0.33f, 1}, "juice button");
    // The bar is filled to 70%: pink at 60%, the pale track at 85%.
    Rect bar;
    ASSERT_TRUE(UI::ScreenRect(*h.Find("ProgressFill"), bar));
    Color filled = PixelAt(s, {bar.x + bar.w * 0.6f, bar.center().y});
    Color track = PixelAt(s, {bar.x + bar.w * 0.85f, bar.center().y});
    EXPECT_LT(filled.g, 0.5f);
    ExpectNear(track, {0.976f, 0.835f, 0.875f, 1}, "bar track");
    // The radial timer shows three quarters from the top, clockwise: the left side is still empty.
    glm::vec2 ring = Centre(h, "TimerRing");
    EXPECT_LT(PixelAt(s, ring + glm::vec2(74, 0)).g, 0.5f);     // right: filled
    EXPECT_GT(PixelAt(s, ring + glm::vec2(-74, 30)).g, 0.75f);  // upper left: the last quarter, empty
    // The current page's dot is the strong pink, the other one pale.
    auto* pages = h.Find("RecipePages")->GetComponent<PageView>();
    EXPECT_EQ(pages->pageCount(), 2);
    Transform& dots = pages->paginationObject()->transform();
    ASSERT_EQ(dots.childCount(), 2u);
    EXPECT_TRUE(dots.GetChild(0)->gameObject()->GetComponent<Toggle>()->isOn());
    Rect d0, d1;
    ASSERT_TRUE(UI::ScreenRect(*dots.GetChild(0)->gameObject(), d0));
    ASSERT_TRUE(UI::ScreenRect(*dots.GetChild(1)->gameObject(), d1));
    EXPECT_LT(PixelAt(s, d0.center()).g, 0.45f);
    EXPECT_GT(PixelAt(s, d1.center()).g, 0.7f);
    SDL_FreeSurface(s);

    // Swiped to the second page, it shows the last three recipes and the second dot.
    Rect view;
    ASSERT_TRUE(UI::ScreenRect(*h.Find("RecipePages"), view));
    float y = 1920.0f - view.center().y;
    h.TouchDown(0, view.center().x + 300, y);
    h.Step();
    for (int i = 1; i <= 8; ++i) {
        h.TouchMove(0, view.center().x + 300 - 75.0f * i, y);
        h.Step();
    }
    h.TouchUp(0);
    h.StepSeconds(0.5);
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_TRUE(dots.GetChild(1)->gameObject()->GetComponent<Toggle>()->isOn());
    Rect tile;
    EXPECT_TRUE(UI::ScreenRect(*h.Find("Recipe_10"), tile));
    EXPECT_FALSE(UI::ScreenRect(*h.Find("Recipe_1"), tile));
    ASSERT_TRUE(render.Capture(std::string(SIP_TEST_BINARY_DIR) + "/ui_sample_page2.png", 1, &error))
        << error;
    Sprite::ClearLibrary();
}
