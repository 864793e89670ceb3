/*
 * Guards the incremental UI layout by comparing it with a full one. The fixture builds a mixed
 * screen and can write what it shows as text: element boxes, draw commands and touch hits. The
 * table test applies one change, runs one frame, takes that text, then forces a complete layout
 * and expects the same text again. The remaining tests read the layout counters to show that
 * unchanged frames cost nothing and small changes stay small, and check that touches use
 * up-to-date positions.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace sip;
using sip::test::UiFixture;

namespace {

// Output is cut at 255 characters and still ends in a terminator, so text of unknown length is
// appended outside this function. The values go through C varargs, so pass numbers or C strings,
// not std::string.
std::string Format(const char* fmt, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, fmt, values...);
    return line;
}

// The first line where two pictures differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    // The search starts before the difference, so that when the differing character is itself a
    // newline the line it ends is still found. For "ab\ncd" against "ab\nce" the difference is at
    // 4, the newline at 2, and the line starts at 3.
    size_t line = a.rfind('\n', at == 0 ? 0 : at - 1);
    line = line == std::string::npos ? 0 : line + 1;
    // The texts agree up to the difference, so one start offset serves both. If no newline
    // follows, find gives npos and substr runs to the end of the text.
    auto upToEnd = [&](const std::string& s) { return s.substr(line, s.find('\n', line) - line); };
    return "\n  " + upToEnd(a) + "\n  " + upToEnd(b);
}

}  // namespace

// A small screen with something of each kind the layout reads: a panel with a group, a column of
// buttons with labels, a plain object, a grid, a masked scrolling list, a paged view, and a second
// canvas that starts below the first.
class UiLayoutOnChangeTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Transform& root = canvas->transform();
        panel = Box("Panel", root, {0, 300}, {800, 900});
        group = panel->AddComponent<UIGroup>();
        column = UI::CreateElement("Column", panel->transform());
        // Hangs 20 below the panel's top edge with no height of its own; fitContent lets the rows
        // decide it.
        column->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -20}, {600, 0}, {0.5f, 1});
        columnLayout = column->AddComponent<VerticalLayoutGroup>();
        columnLayout->spacing = 10;
        columnLayout->fitContent = true;
        for (int i = 0; i < 4; ++i) {
            Button* b =
                ButtonBox("Row" + std::to_string(i), column->transform(), {0, 0}, {600, 100}, &clicks);
            rows[i] = b->gameObject();
            label[i] = UI::CreateElement("Label", rows[i]->transform())->AddComponent<Text>();
            label[i]->gameObject()->GetComponent<RectTransform>()->Stretch();
            label[i]->text = "row " + std::to_string(i);
        }
        // Starts hidden so that showing a row can be tested as a change.
        rows[3]->SetActive(false);
        // An ordinary object between two UI elements, so layout has to carry changes through a
        // parent that is not itself a box.
        plain = GameObject::Create("Plain", panel->transform());
        Box("InPlain", plain->transform(), {-300, -350}, {100, 100});
        grid =
            Box("Grid", panel->transform(), {200, -300}, {300, 200}, false)->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        for (int i = 0; i < 3; ++i) Box("Cell" + std::to_string(i), grid->transform(), {0, 0}, {10, 10});

        GameObject* view = Box("Scroll", root, {0, -400}, {400, 250});
        mask = view->AddComponent<RectMask>();
        scroll = view->AddComponent<ScrollList>();
        GameObject* content = UI::CreateElement("Content", view->transform());
        auto* crt = content->GetComponent<RectTransform>();
        // Anchored across the top edge of the view with its pivot there, so the content takes the
        // view's width and grows downwards.
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        crt->SetSizeDelta({0, 0});
        auto* items = content->AddComponent<VerticalLayoutGroup>();
        items->fitContent = true;
        items->expandWidth = true;
        // Five items of 100 are taller than the 250 high view, so there is something to scroll and
        // to clip.
        for (int i = 0; i < 5; ++i) Box("Item" + std::to_string(i), content->transform(), {0, 0}, {400, 100});
        scroll->content = crt;

        GameObject* paged = Box("Pages", root, {0, -750}, {300, 200}, false);
        paged->AddComponent<RectMask>();
        pages = paged->AddComponent<PageView>();
        // With no snap time a turned page is in place by the next frame, which is all the table
        // test waits for.
        pages->snapDuration = 0.0f;
        GameObject* pagesContent = UI::CreateElement("PagesContent", paged->transform());
        pages->content = pagesContent->GetComponent<RectTransform>();
        for (int i = 0; i < 2; ++i)
            Box("Page" + std::to_string(i), pagesContent->transform(), {0, 0}, {1, 1});

        overlay = UI::CreateCanvas("Overlay", -1);
        // Covers part of the panel, so raising this canvas above the first changes what is drawn
        // on top and what a finger hits.
        Box("Cover", overlay->transform(), {0, 300}, {200, 200});
        // Lets the new elements be laid out, so each test begins from a settled screen.
        h.Step(2);
    }

    UISystem& ui() { return *UISystem::Current(); }

    // What a script sees of the UI: every element's screen box (or none), what is drawn, and what a
    // finger would hit on a grid of points.
    std::string Picture() {
        std::string s;
        // A std::function rather than auto, because the lambda has to call itself by name.
        std::function<void(GameObject&)> walk = [&](GameObject& go) {
            Rect r;
            s += go.name() +
                 (UI::ScreenRect(go, r) ? Format(" %.2f %.2f %.2f %.2f\n", r.x, r.y, r.w, r.h) : " -\n");
            for (Transform* c : go.transform().children()) walk(*c->gameObject());
        };
        walk(*canvas);
        // Walked separately as a second root. Once a change puts it under the panel it is listed
        // twice, equally in both pictures compared.
        walk(*overlay);
        // Commands are written in list order, so a change of drawing order alone also alters the
        // picture.
        for (const UIDrawCommand& c : ui().drawList().commands())
            s += Format("draw %d %.2f %.2f %.2f %.2f r%.2f a%.3f clip%d %.1f %.1f %.1f %.1f ",
                        static_cast<int>(c.kind), c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.rotation,
                        c.color.a, c.clipped, c.clip.x, c.clip.y, c.clip.w, c.clip.h) +
                 c.text + "\n";
        // Points every 80 units, 13 across and 24 down. An element that fits between them can move
        // without changing the hits, though its box is still listed above.
        for (float y = 40; y < 1920; y += 80)
            for (float x = 40; x < 1080; x += 80) {
                auto hits = UI::Raycast({x, y});
                // Only the front hit is written, since that is the element covering the others.
                if (!hits.empty()) s += Format("hit %.0f %.0f ", x, y) + hits.front()->name() + "\n";
            }
        return s;
    }
    // The same after laying out and drawing everything from scratch.
    std::string FreshPicture() {
        // Layout comes first because the draw list is built from its results. Both overwrite what
        // the last frame left, so Picture has to be taken before this is called.
        ui().Layout();
        ui().BuildDrawList();
        return Picture();
    }

  public:
    // What the table of changes reaches.
    using UiFixture::canvas;
    void AddRow(const std::string& name) { ButtonBox(name, column->transform(), {0, 0}, {600, 80}, nullptr); }
    int clicks = 0;
    GameObject* panel = nullptr;
    UIGroup* group = nullptr;
    GameObject* column = nullptr;
    VerticalLayoutGroup* columnLayout = nullptr;
    GameObject* rows[4] = {};
    Text* label[4] = {};
    GameObject* plain = nullptr;
    GridLayoutGroup* grid = nullptr;
    RectMask* mask = nullptr;
    ScrollList* scroll = nullptr;
    PageView* pages = nullptr;
    GameObject* overlay = nullptr;
};

using Ui = UiLayoutOnChangeTest;

struct UiChange {
    // Becomes part of the test's name, so it must be unique in the table and contain only letters,
    // digits and underscores.
    const char* name;
    std::function<void(UiLayoutOnChangeTest&)> apply;
    bool shows = true;  // false: the layout undoes it, so the picture stays as it was
};

// Found by GoogleTest through the argument type; without it a failing parameter would be printed
// as raw bytes.
void PrintTo(const UiChange& c, std::ostream* os) {
    *os << c.name;
}

// The parameter is added in a subclass, so tests on the base fixture run once, without one.
class UiLayoutChangeTable : public UiLayoutOnChangeTest, public ::testing::WithParamInterface<UiChange> {};

// Each change shows on the very next frame exactly as a layout from scratch would show it.
TEST_P(UiLayoutChangeTable, TheNextFrameShowsTheChangeAsAFreshLayoutWould) {
    // The two are initialised from left to right, which keeps the frame's own picture ahead of the
    // forced layout.
    const std::string before = Picture(), steady = FreshPicture();
    // Compared as a bool so that a failure prints the first differing line instead of two whole
    // pictures. It stops the test, because a screen that is already stale would make the later
    // comparisons meaningless.
    ASSERT_TRUE(before == steady) << "a steady UI differs from a fresh layout:"
                                  << FirstDifference(before, steady);
    GetParam().apply(*this);
    h.Step();
    // The frame's result is again read first; in the other order a stale layout would be repaired
    // before anyone saw it.
    const std::string after = Picture(), fresh = FreshPicture();
    EXPECT_TRUE(after == fresh) << "the frame showed a stale layout:" << FirstDifference(after, fresh);
    // Guards against an entry that does nothing, which would pass the comparison above without
    // testing anything.
    if (GetParam().shows)
        EXPECT_FALSE(after == before) << "the change shows nowhere";
    else
        EXPECT_TRUE(after == before) << FirstDifference(after, before);
}

namespace {

// Dereferences without a check, so use it only on objects that have a RectTransform.
RectTransform& RT(GameObject* go) {
    return *go->GetComponent<RectTransform>();
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Changes, UiLayoutChangeTable,
    ::testing::Values(
        UiChange{"AnchoredPosition",
                 [](Ui& t) {
                     RT(t.panel).SetAnchoredPosition({50, 250});
                 }},
        UiChange{"SizeDelta",
                 [](Ui& t) {
                     RT(t.panel).SetSizeDelta({700, 1000});
                 }},
        UiChange{"Anchors",
                 [](Ui& t) {
                     RT(t.panel).SetAnchors({0, 0}, {1, 1});
                 }},
        UiChange{"Pivot",
                 [](Ui& t) {
                     RT(t.panel).SetPivot({0, 0});
                 }},
        UiChange{"ScaleAsATweenSetsIt",
                 [](Ui& t) {
                     t.panel->transform().SetLocalScale({1.1f, 1.1f, 1});
                 }},
        UiChange{"Rotation", [](Ui& t) { t.panel->transform().SetLocalRotation(10); }},
        UiChange{"ScaleOfAPlainObject",
                 [](Ui& t) {
                     t.plain->transform().SetLocalScale({0.5f, 0.5f, 1});
                 }},
        UiChange{"RowHidden", [](Ui& t) { t.rows[1]->SetActive(false); }},
        UiChange{"RowShown", [](Ui& t) { t.rows[3]->SetActive(true); }},
        UiChange{"ParentHidden", [](Ui& t) { t.column->SetActive(false); }},
        UiChange{"RowAdded", [](Ui& t) { t.AddRow("New"); }},
        UiChange{"RowDestroyed", [](Ui& t) { Engine::Get().Destroy(t.rows[0]); }},
        UiChange{"RowsReordered", [](Ui& t) { t.rows[2]->transform().SetSiblingIndex(0); }},
        UiChange{"SiblingsReorderedOutsideAGroup",
                 [](Ui& t) { t.pages->gameObject()->transform().SetSiblingIndex(0); }},
        UiChange{"RowMovedToAnotherParent",
                 [](Ui& t) { t.rows[0]->transform().SetParent(&t.panel->transform()); }},
        UiChange{"RowResizedInsideTheGroup",
                 [](Ui& t) {
                     // Row 1 grows from 100 to 150, so the row below it has to move although
                     // nobody touched it.
                     RT(t.rows[1]).SetSizeDelta({600, 150});
                 }},
        UiChange{"RowMovedInsideTheGroupIsPutBack",
                 [](Ui& t) {
                     t.rows[1]->transform().SetLocalPosition({5, 5, 0});
                 },
                 false},
        UiChange{"GroupSpacing", [](Ui& t) { t.columnLayout->spacing = 40; }},
        UiChange{"GroupPadding", [](Ui& t) { t.columnLayout->padding.top = 30; }},
        UiChange{"GridAlignment", [](Ui& t) { t.grid->childAlignment = Alignment::LowerRight; }},
        UiChange{"GroupDisabledKeepsTheRowsWhereTheyAre", [](Ui& t) { t.columnLayout->SetEnabled(false); },
                 false},
        UiChange{"GridCellSize",
                 [](Ui& t) {
                     t.grid->cellSize = {140, 90};
                 }},
        UiChange{"GridColumns", [](Ui& t) { t.grid->columns = 1; }},
        UiChange{"ScrollPosition",
                 [](Ui& t) {
                     t.scroll->SetNormalizedPosition({0, 0});
                 }},
        UiChange{"MaskDisabled", [](Ui& t) { t.mask->SetEnabled(false); }},
        UiChange{"PageTurned", [](Ui& t) { t.pages->GoToPage(1, false); }},
        UiChange{"GroupAlpha", [](Ui& t) { t.group->alpha = 0.5f; }},
        UiChange{"GroupLetsInputThrough", [](Ui& t) { t.group->blocksInput = false; }},
        UiChange{"GroupComponentAdded", [](Ui& t) { t.column->AddComponent<UIGroup>()->alpha = 0.25f; }},
        UiChange{"ImageAdded", [](Ui& t) { t.column->AddComponent<Image>(); }},
        UiChange{"ImageDestroyed", [](Ui& t) { Engine::Get().Destroy(t.panel->GetComponent<Image>()); }},
        UiChange{"Text", [](Ui& t) { t.label[0]->text = "a longer label than any buffer held so far"; }},
        UiChange{"ScalerReference",
                 [](Ui& t) { t.canvas->GetComponent<CanvasScaler>()->referenceResolution = {540, 960}; }},
        UiChange{"ScreenSize", [](Ui&) { Screen::Set(720, 1600); }},
        UiChange{"CanvasSortingOrder", [](Ui& t) { t.overlay->GetComponent<Canvas>()->sortingOrder = 5; }},
        UiChange{"CanvasDisabled", [](Ui& t) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); }},
        UiChange{"CanvasPutUnderAnother",
                 [](Ui& t) { t.overlay->transform().SetParent(&t.panel->transform()); }}),
    [](const ::testing::TestParamInfo<UiChange>& info) { return std::string(info.param.name); });

TEST_F(UiLayoutOnChangeTest, AnUnchangedFrameDoesNoLayoutWork) {
    // A copy of the counters, so they can be compared after the engine has gone on counting.
    const UISystem::LayoutStats start = ui().layoutStats();
    h.Step(5);
    // A finger held on a button and lifted again: the taker, the press and the pressed look.
    glm::vec2 row = Script({0, 300 + 450 - 20 - 50});
    h.TouchDown(0, row.x, row.y);
    h.Step(3);
    h.TouchUp(0);
    h.Step(2);
    EXPECT_EQ(clicks, 1);
    Rect r;
    // Asking for a box on an unchanged screen must not start a layout either, so the counters are
    // read after it.
    EXPECT_TRUE(UI::ScreenRect(*rows[0], r));
    EXPECT_EQ(ui().layoutStats().fullPasses, start.fullPasses);
    EXPECT_EQ(ui().layoutStats().elementsLaidOut, start.elementsLaidOut);
}

TEST_F(UiLayoutOnChangeTest, AChangeLaysOutOnlyItsOwnPartOfTheUI) {
    const UISystem::LayoutStats start = ui().layoutStats();
    plain->transform().SetLocalPosition({10, 0, 0});  // the plain object and the box inside it
    h.Step();
    EXPECT_EQ(ui().layoutStats().fullPasses, start.fullPasses);
    // Exactly two elements, although the panel holding them also contains the column and the grid.
    EXPECT_EQ(ui().layoutStats().elementsLaidOut, start.elementsLaidOut + 2);

    rows[3]->SetActive(true);  // more elements shown: the shape changed
    h.Step();
    // Just one full pass for the whole change, however many elements appear with the row.
    EXPECT_EQ(ui().layoutStats().fullPasses, start.fullPasses + 1);
}

TEST_F(UiLayoutOnChangeTest, AFingerLandsOnWhereAButtonMovedThisFrame) {
    // Moved after the last layout: the finger's owner is decided on the new place.
    RT(panel).SetAnchoredPosition({0, -300});
    // No frame runs between the move and the touch. The first row is now centred at 80, a spot
    // that lay on the bare panel below the three visible rows before.
    glm::vec2 row = Script({0, -300 + 450 - 20 - 50});
    h.TouchDown(0, row.x, row.y);
    h.Step();
    EXPECT_EQ(InputSystem::Current()->layerOf(0), InputLayer::UI);
    h.TouchUp(0);
    h.Step();
    // The click needs the button itself, so it shows that press and release both used the new
    // place.
    EXPECT_EQ(clicks, 1);
}
