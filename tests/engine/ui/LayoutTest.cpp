/*
 * Checks where UI elements land on screen, from canvas scaling through anchors and safe area to
 * the layout groups. Apart from the scaler table, which calls a bare CanvasScaler, the tests build
 * elements under the fixture's canvas, query their screen position and compare it with pixel
 * values worked out by hand. No frame is stepped between building and querying, so a query must
 * already reflect the latest changes. Rectangles have y growing upwards from the bottom of the
 * screen; only the script-facing centre counts from the top left.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace sip;
using sip::test::UiFixture;
class UiLayoutTest : public UiFixture {};

namespace {

void ExpectRect(const Rect& r, glm::vec2 min, glm::vec2 max, const char* what) {
    EXPECT_NEAR(r.min().x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min().y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max().x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max().y, max.y, 1e-3f) << what;
}

// A failed lookup is reported but doesn't stop the test, since gtest's ASSERT macros can't be used
// in a function that returns a value.
Rect ScreenRectOf(GameObject* go) {
    Rect r;
    EXPECT_TRUE(UI::ScreenRect(*go, r)) << go->name();
    return r;
}

}  // namespace

TEST(CanvasScalerTest, MatchBlendsWidthAndHeightLogarithmically) {
    struct Case {
        glm::vec2 screen;
        float match;
        float factor;
    };
    // The expected factors imply a 1080x1920 reference. With match 0 only width counts, with 1
    // only height, and between them the ratios blend as powers: 1080x2400 has ratios 1 and 1.25,
    // so match 0.5 gives sqrt(1.25), not the plain average 1.125.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 2400}, 0.0f, 1.0f},
        {{1080, 2400}, 1.0f, 1.25f},
        {{2160, 960}, 0.5f, 1.0f},  // twice as wide, half as tall
        {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
    };
    CanvasScaler s;
    for (const Case& c : cases) {
        s.match = c.match;
        EXPECT_NEAR(s.ScaleFactorFor(c.screen), c.factor, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " " << c.match;
    }
}

TEST_F(UiLayoutTest, AnchorsPivotAndScalePlaceElementsOnScreen) {
    Screen::Set(540, 960);  // half the reference: canvas units are half pixels
    Transform& root = canvas->transform();
    GameObject* corner = UI::CreateElement("Corner", root);
    corner->GetComponent<RectTransform>()->Place({1, 1}, {-20, -40}, {200, 100}, {1, 1});  // top right
    GameObject* bar = UI::CreateElement("Bar", root);
    bar->GetComponent<RectTransform>()->Stretch(10, 30, 0, 0);
    bar->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0});  // bottom strip
    // The width is relative to the anchors' span: 1080 - 40 = 1040 units, with its centre moved 10
    // left to 530. That spans 10 to 1050 units, or 5 to 525 pixels.
    bar->GetComponent<RectTransform>()->SetSizeDelta({-40, 100});
    bar->GetComponent<RectTransform>()->SetAnchoredPosition({-10, 50});  // sits on the bottom edge
    GameObject* child = Box("Child", corner->transform(), {0, 0}, {50, 50});
    child->transform().SetLocalScale({2, 2, 1});

    ExpectRect(ScreenRectOf(corner), {540 - 110, 960 - 70}, {540 - 10, 960 - 20}, "corner");
    // Margins of 10 and 30 units left and right: 5 and 15 pixels.
    ExpectRect(ScreenRectOf(bar), {5, 0}, {525, 50}, "bar");
    // Centred in the corner box, twice its size: 100 canvas units = 50 pixels.
    ExpectRect(ScreenRectOf(child), {480 - 25, 915 - 25}, {480 + 25, 915 + 25}, "child");
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f, 1e-6f);

    // A taller screen: the corner keeps its place relative to the top right.
    Screen::Set(540, 1200);
    // The margins stay at 10 and 20 pixels, so the scale must remain 0.5 although only the height
    // grew.
    ExpectRect(ScreenRectOf(corner), {540 - 110, 1200 - 70}, {540 - 10, 1200 - 20}, "corner, taller screen");
}

TEST_F(UiLayoutTest, SafeAreaFitsInsideNotchAndHomeBar) {
    Screen::SetInsets(0, 0, 100, 60);
    GameObject* safe = UI::CreateElement("Safe", canvas->transform());
    safe->GetComponent<RectTransform>()->FitToSafeArea();
    // The top inset of 100 lowers the upper edge to 1920 - 100 = 1820, and the bottom inset of 60
    // raises the lower one.
    ExpectRect(ScreenRectOf(safe), {0, 60}, {1080, 1820}, "safe area");
}

TEST_F(UiLayoutTest, LayoutGroupsPlaceActiveChildrenInOrder) {
    GameObject* row = Box("Row", canvas->transform(), {0, 0}, {1000, 200}, false);
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 20;
    h->padding = {10, 10, 10, 10};
    h->childAlignment = Alignment::MiddleCenter;
    for (int i = 0; i < 3; ++i) Box("Cell" + std::to_string(i), row->transform(), {0, 0}, {100, 50});
    h->expandHeight = true;
    // The inactive cell keeps its child index, so the second visible cell is still GetChild(2)
    // below.
    h->transform().GetChild(1)->gameObject()->SetActive(false);  // skipped

    GameObject* column = Box("Column", canvas->transform(), {0, 0}, {300, 10}, false);
    // With the pivot on the top edge, that edge stays at the screen's centre, y 960, while the
    // fitted height changes.
    column->GetComponent<RectTransform>()->SetPivot({0.5f, 1.0f});
    auto* v = column->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->fitContent = true;
    for (int i = 0; i < 3; ++i) Box("Item" + std::to_string(i), column->transform(), {0, 0}, {300, 80});

    GameObject* grid = Box("Grid", canvas->transform(), {0, 0}, {640, 640}, false);
    auto* g = grid->AddComponent<GridLayoutGroup>();
    // The cell size overrides the tiles' own 10x10.
    g->cellSize = {200, 200};
    g->spacing = {20, 20};
    g->childAlignment = Alignment::UpperCenter;
    for (int i = 0; i < 5; ++i) Box("Tile" + std::to_string(i), grid->transform(), {0, 0}, {10, 10});

    // Row: two active cells of 100 with 20 between, centred; full inner height 180.
    ExpectRect(ScreenRectOf(row->transform().GetChild(0)->gameObject()), {540 - 110, 960 - 90},
               {540 - 10, 960 + 90}, "cell 0");
    ExpectRect(ScreenRectOf(row->transform().GetChild(2)->gameObject()), {540 + 10, 960 - 90},
               {540 + 110, 960 + 90}, "cell 2");
    // The column grows to 3 * 80 + 2 * 10 downwards from its top (its pivot), top to bottom.
    EXPECT_NEAR(column->GetComponent<RectTransform>()->size().y, 260.0f, 1e-3f);
    ExpectRect(ScreenRectOf(column->transform().GetChild(0)->gameObject()), {390, 960 - 80}, {690, 960},
               "item 0");
    ExpectRect(ScreenRectOf(column->transform().GetChild(2)->gameObject()), {390, 960 - 260},
               {690, 960 - 180}, "item 2");
    // Grid: 3 columns fit in 640 (3 * 200 + 2 * 20 = 640), so 3 + 2 tiles, rows from the top.
    ExpectRect(ScreenRectOf(grid->transform().GetChild(0)->gameObject()), {540 - 320, 960 + 120},
               {540 - 120, 960 + 320}, "tile 0");
    // The short last row keeps the columns of the full one: tile 4 starts at 540 - 320 + 220 =
    // 440. Centring its two tiles separately would put it at 550.
    ExpectRect(ScreenRectOf(grid->transform().GetChild(4)->gameObject()), {540 - 100, 960 - 100},
               {540 + 100, 960 + 100}, "tile 4");
}

TEST_F(UiLayoutTest, ScreenCenterForScriptsAndHiddenElements) {
    GameObject* b = Box("Target", canvas->transform(), {100, 300}, {50, 50});
    glm::vec2 c;
    ASSERT_TRUE(UI::ScreenCenterTopLeft(*b, c));
    EXPECT_NEAR(c.x, 640.0f, 1e-3f);
    // The centre is 960 + 300 = 1260 from the bottom, hence 1920 - 1260 = 660 from the top.
    EXPECT_NEAR(c.y, 660.0f, 1e-3f);
    b->SetActive(false);
    EXPECT_FALSE(UI::ScreenCenterTopLeft(*b, c));
    // Reactivated first, so that the next failure can only come from the disabled canvas.
    b->SetActive(true);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(UI::ScreenCenterTopLeft(*b, c));
    GameObject* world = GameObject::Create("NotUi");
    EXPECT_FALSE(UI::ScreenCenterTopLeft(*world, c));
}
