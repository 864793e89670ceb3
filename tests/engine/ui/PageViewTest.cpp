#include <gtest/gtest.h>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace sip;
using sip::test::UiFixture;

namespace {
constexpr float kPageWidth = 800.0f;
}

// A paged list of 800x600 pages centred 200 units above the screen's centre, with a row of
// pagination toggles below it; templates live in the template scene, as content keeps them.
class UiPageViewTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* view = Box("Pages", canvas->transform(), {0, 200}, {kPageWidth, 600});
        view->AddComponent<RectMask>();
        pages = view->AddComponent<PageView>();
        pages->content = UI::CreateElement("Content", view->transform())->GetComponent<RectTransform>();
        GameObject* dots = Box("Pagination", canvas->transform(), {0, -200}, {400, 60}, false);
        dots->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
        dots->GetComponent<HorizontalLayoutGroup>()->childAlignment = Alignment::MiddleCenter;
        group = dots->AddComponent<ToggleGroup>();
        pages->pagination = dots;

        Scene* templates = h.engine().templateScene();
        pageTemplate = GameObject::Create("Page", templates);
        pageTemplate->AddComponent<RectTransform>();
        pageTemplate->AddComponent<Image>();
        GameObject* item = UI::CreateElement("Item", pageTemplate->transform());
        item->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 200});
        item->AddComponent<Image>();
        item->AddComponent<Button>();
        toggleTemplate = GameObject::Create("Dot", templates);
        toggleTemplate->AddComponent<RectTransform>()->SetSizeDelta({40, 40});
        toggleTemplate->AddComponent<Image>();
        toggleTemplate->AddComponent<Toggle>();
    }

    // What the recipe list does for each page: a toggle copied under the pagination object and put
    // in its group, and a page made from the template at that position.
    GameObject* BindPanelAndToggle(int index) {
        GameObject* dots = pages->paginationObject();
        GameObject* t = Engine::Get().Instantiate(*toggleTemplate, dots->transform().position(), 0.0f,
                                                  &dots->transform());
        t->GetComponent<Toggle>()->SetGroup(group);
        return pages->AddPage(*pageTemplate, index);
    }
    // And how it clears them: pages from the front, toggles from the back.
    void RemoveAllPanels() {
        Transform& dots = pages->paginationObject()->transform();
        size_t t = dots.childCount();
        for (size_t i = 0; i < t; ++i) {
            if (pages->pageCount() > 0) {
                Engine::Get().DestroyImmediate(
                    dots.GetChild(static_cast<size_t>(pages->pageCount() - 1))->gameObject());
                pages->RemovePage(0);
            }
        }
    }
    // Where a page is laid out, shown or not.
    float PageScreenLeft(int i) {
        UISystem::Current()->Layout();
        return pages->GetPage(i)->GetComponent<RectTransform>()->screenBounds().x;
    }
    Toggle* Dot(int i) {
        return pages->paginationObject()
            ->transform()
            .GetChild(static_cast<size_t>(i))
            ->gameObject()
            ->GetComponent<Toggle>();
    }

    PageView* pages = nullptr;
    ToggleGroup* group = nullptr;
    GameObject* pageTemplate = nullptr;
    GameObject* toggleTemplate = nullptr;
};

TEST_F(UiPageViewTest, AddPagesFromTheTemplateAtPositions) {
    GameObject* first = BindPanelAndToggle(0);
    GameObject* second = BindPanelAndToggle(1);
    GameObject* front = pages->AddPage(*pageTemplate, 0);  // inserted before the others
    first->SetName("First");
    second->SetName("Second");
    front->SetName("Front");
    EXPECT_EQ(pages->pageCount(), 3);
    EXPECT_EQ(pages->GetPage(0), front);
    EXPECT_EQ(pages->GetPage(1), first);
    EXPECT_EQ(pages->GetPage(2), second);
    EXPECT_EQ(pages->GetPage(3), nullptr);
    EXPECT_NE(first->transform().Find("Item"), nullptr);  // the template's children came along
    h.Step();
    // The page that was showing stays on screen; pages sit side by side, one viewport wide.
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_NEAR(PageScreenLeft(1), 140.0f, 1e-3f);
    EXPECT_NEAR(PageScreenLeft(2), 140.0f + kPageWidth, 1e-3f);
    EXPECT_NEAR(PageScreenLeft(0), 140.0f - kPageWidth, 1e-3f);
    EXPECT_TRUE(Dot(1)->isOn());
    EXPECT_FALSE(Dot(0)->isOn());
    // Only the page in the viewport is on screen for scripts.
    Rect r;
    EXPECT_TRUE(UI::ScreenRect(*pages->GetPage(1), r));
    EXPECT_FALSE(UI::ScreenRect(*pages->GetPage(2), r));
}

TEST_F(UiPageViewTest, RemoveAtPositionsAndClearTheWayTheRecipeListDoes) {
    for (int i = 0; i < 3; ++i) BindPanelAndToggle(i)->SetName("P" + std::to_string(i));
    pages->GoToPage(2, false);
    pages->RemovePage(0);
    EXPECT_EQ(pages->pageCount(), 2);
    EXPECT_EQ(pages->GetPage(0)->name(), "P1");
    EXPECT_EQ(pages->currentPage(), 1);  // still showing P2
    pages->RemovePage(5);                // out of range: nothing
    EXPECT_EQ(pages->pageCount(), 2);
    BindPanelAndToggle(2);  // 3 pages, 4 toggles
    RemoveAllPanels();
    EXPECT_EQ(pages->pageCount(), 0);
    EXPECT_EQ(pages->paginationObject()->transform().childCount(), 1u);  // the extra toggle stays
    h.Step();                                                            // nothing left to show: no crash
}

TEST_F(UiPageViewTest, SwipesMoveOnePageAndSnap) {
    for (int i = 0; i < 3; ++i) BindPanelAndToggle(i);
    h.Step();
    int clicks = 0;
    pages->GetPage(0)->transform().Find("Item")->gameObject()->GetComponent<Button>()->onClick.AddListener(
        [&] { ++clicks; });

    Swipe({0, 200}, {-300, 200}, 10);  // starts on the page's button: a drag, not a click
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(pages->currentPage(), 1);
    h.StepSeconds(pages->snapDuration + 0.05);
    EXPECT_NEAR(PageScreenLeft(1), 140.0f, 1e-2f);
    EXPECT_TRUE(Dot(1)->isOn());
    EXPECT_FALSE(Dot(0)->isOn());

    Swipe({0, 200}, {-60, 200}, 20);  // short and slow: back to where it was
    h.StepSeconds(0.3);
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_NEAR(PageScreenLeft(1), 140.0f, 1e-2f);

    Swipe({0, 200}, {150, 200}, 2);  // short but quick: a flick to the previous page
    h.StepSeconds(0.3);
    EXPECT_EQ(pages->currentPage(), 0);

    Swipe({0, 200}, {400, 200}, 10);  // nothing before the first page
    h.StepSeconds(0.3);
    EXPECT_EQ(pages->currentPage(), 0);
    EXPECT_NEAR(PageScreenLeft(0), 140.0f, 1e-2f);

    Swipe({0, 200}, {0, -200}, 10);  // vertical: not for a horizontal pager
    EXPECT_EQ(pages->currentPage(), 0);
    EXPECT_EQ(clicks, 0);
    Tap({0, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPageViewTest, TheWheelTurnsOnePageANotchWithinThePages) {
    for (int i = 0; i < 3; ++i) BindPanelAndToggle(i);
    h.Step();
    const std::pair<glm::vec2, int> turns[] = {
        {{0, -1}, 1}, {{0, -1}, 2}, {{0, -1}, 2},  // towards the player: the next page, none after the last
        {{0, 1}, 1},  {{-1, 0}, 0}, {{0, 1}, 0},   // away (or left): the previous one
    };
    for (auto [notches, page] : turns) {
        Wheel({0, 200}, notches);
        EXPECT_EQ(pages->currentPage(), page) << notches.x << "," << notches.y;
    }
    h.StepSeconds(pages->snapDuration + 0.05);
    EXPECT_NEAR(PageScreenLeft(0), 140.0f, 1e-2f);
    EXPECT_TRUE(Dot(0)->isOn());
}

TEST_F(UiPageViewTest, TappingAToggleGoesToItsPage) {
    for (int i = 0; i < 3; ++i) BindPanelAndToggle(i);
    h.Step();
    Rect r;
    ASSERT_TRUE(UI::ScreenRect(*Dot(2)->gameObject(), r));
    glm::vec2 c = r.center();
    Tap({c.x - 540.0f, c.y - 960.0f});
    h.StepSeconds(0.3);
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_NEAR(PageScreenLeft(2), 140.0f, 1e-2f);
    EXPECT_TRUE(Dot(2)->isOn());
    EXPECT_FALSE(Dot(0)->isOn());
}
