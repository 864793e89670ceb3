#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace sip;
using sip::test::UiFixture;

class UiPointerTest : public UiFixture {};

TEST_F(UiPointerTest, PressGoesToTheTopMostElementThatTakesInput) {
    int below = 0, above = 0, label = 0;
    Transform& root = canvas->transform();
    ButtonBox("Below", root, {0, 0}, {400, 400}, &below);
    ButtonBox("Above", root, {100, 0}, {200, 200}, &above);  // later sibling: drawn over Below
    // A caption over both does not catch presses (text is no ray-cast target by default).
    GameObject* caption = Box("Caption", root, {0, 0}, {400, 400}, false);
    caption->AddComponent<Text>()->text = "label";
    ButtonBox("Hidden", root, {-100, 0}, {100, 100}, &label)->gameObject()->SetActive(false);

    Tap({150, 0});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Tap({-150, 0});
    EXPECT_EQ(below, 1);
    Tap({-100, 0});  // the inactive button takes nothing
    EXPECT_EQ(below, 2);
    EXPECT_EQ(label, 0);

    // A panel image over a button blocks it even without a handler of its own.
    Box("Panel", root, {0, 0}, {1080, 300});
    Tap({150, 0});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 2);
    EXPECT_TRUE(UI::IsPointerOverUI({540, 960}));
    EXPECT_FALSE(UI::IsPointerOverUI({540, 100}));
}

TEST_F(UiPointerTest, HigherCanvasWinsOverHierarchyOrder) {
    int front = 0, back = 0;
    GameObject* top = UI::CreateCanvas("Top", 10);
    ButtonBox("Front", top->transform(), {0, 0}, {200, 200}, &front);
    GameObject* late = UI::CreateCanvas("Late", 0);  // later in the hierarchy, lower order
    ButtonBox("Back", late->transform(), {0, 0}, {200, 200}, &back);
    Tap({0, 0});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    top->GetComponent<Canvas>()->SetEnabled(false);  // a disabled canvas lets input through
    Tap({0, 0});
    EXPECT_EQ(back, 1);
    auto hits = UI::Raycast({540, 960});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->name(), "Back");
}

TEST_F(UiPointerTest, ClickNeedsPressAndReleaseOnTheSameElement) {
    int a = 0, b = 0;
    ButtonBox("A", canvas->transform(), {-200, 0}, {200, 200}, &a);
    ButtonBox("B", canvas->transform(), {200, 0}, {200, 200}, &b);
    glm::vec2 pa = Script({-200, 0}), pb = Script({200, 0});
    h.TouchDown(0, pa.x, pa.y);
    h.Step();
    EXPECT_TRUE(h.Find("A")->GetComponent<Button>()->pressed());
    h.TouchMove(0, pb.x, pb.y);
    h.Step();
    h.TouchUp(0);
    h.Step();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(h.Find("A")->GetComponent<Button>()->pressed());

    // Two fingers on two buttons at once each click their own.
    h.TouchDown(0, pa.x, pa.y);
    h.TouchDown(1, pb.x, pb.y);
    h.Step();
    h.TouchUp(0);
    h.TouchUp(1);
    h.Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(UiPointerTest, MouseClicksAndAFingerIsNotCountedTwice) {
    int clicks = 0;
    ButtonBox("B", canvas->transform(), {0, 0}, {200, 200}, &clicks);
    h.input().PointerMove({540, 960});
    h.input().PointerButton(0, true);
    h.Step();
    h.input().PointerButton(0, false);
    h.Step();
    EXPECT_EQ(clicks, 1);
    // Finger 0 also drives the primary pointer; the UI takes it once.
    Tap({0, 0});
    EXPECT_EQ(clicks, 2);
    h.Step(3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiPointerTest, GroupsBlockOrLetInputThroughAndCombine) {
    int under = 0, inside = 0;
    Transform& root = canvas->transform();
    ButtonBox("Under", root, {0, 0}, {300, 300}, &under);
    GameObject* popup = Box("Popup", root, {0, 0}, {600, 600}, false);
    auto* group = popup->AddComponent<UIGroup>();
    GameObject* inner = Box("Inner", popup->transform(), {0, 0}, {600, 600}, false);
    auto* innerGroup = inner->AddComponent<UIGroup>();
    Button* b = ButtonBox("Inside", inner->transform(), {0, 0}, {200, 200}, &inside);

    group->interactable = false;  // e.g. while a popup animates: no reaction, nothing below either
    Tap({0, 0});
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(under, 0);
    EXPECT_FALSE(b->IsInteractable());
    innerGroup->ignoreParentGroups = true;  // an inner group that ignores its parents decides alone
    EXPECT_TRUE(b->IsInteractable());
    Tap({0, 0});
    EXPECT_EQ(inside, 1);
    innerGroup->ignoreParentGroups = false;
    group->interactable = true;

    group->blocksInput = false;  // the popup's subtree no longer catches presses
    Tap({0, 0});
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(under, 1);

    // Opacities multiply into what is drawn.
    group->blocksInput = true;
    group->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    h.Step();
    const auto& cmds = UISystem::Current()->drawList().commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_FLOAT_EQ(cmds[0].color.a, 1.0f);
    EXPECT_FLOAT_EQ(cmds[1].color.a, 0.25f);
}

TEST_F(UiPointerTest, NonInteractableButtonSwallowsThePressAndLooksDisabled) {
    int under = 0, over = 0;
    ButtonBox("Under", canvas->transform(), {0, 0}, {300, 300}, &under);
    Button* b = ButtonBox("Over", canvas->transform(), {0, 0}, {200, 200}, &over);
    b->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(b->gameObject()->GetComponent<Image>()->tint(), b->disabledTint);
    b->Click();
    EXPECT_EQ(over, 0);
    b->interactable = true;
    glm::vec2 p = Script({0, 0});
    h.TouchDown(0, p.x, p.y);
    h.Step();
    EXPECT_EQ(b->gameObject()->GetComponent<Image>()->tint(), b->pressedTint);
    h.TouchUp(0);
    h.Step();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(b->gameObject()->GetComponent<Image>()->tint(), Color::White());
}

TEST_F(UiPointerTest, MaskClipsInputToItsRectangle) {
    int clicks = 0;
    GameObject* view = Box("View", canvas->transform(), {0, 0}, {200, 200}, false);
    view->AddComponent<RectMask>();
    ButtonBox("Wide", view->transform(), {0, 0}, {800, 100}, &clicks);
    Tap({300, 0});  // on the button, outside the mask
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(UI::IsPointerOverUI(glm::vec2(840, 960)));
    Tap({50, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, ListenerOfADestroyedOwnerIsDropped) {
    GameObject* listener = GameObject::Create("Listener");
    int calls = 0, free = 0;
    Button* b = ButtonBox("B", canvas->transform(), {0, 0}, {200, 200}, &free);
    b->onClick.AddListener([&calls] { ++calls; }, listener);
    b->Click();
    h.engine().Destroy(listener);
    b->Click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(free, 2);
    EXPECT_EQ(b->onClick.listenerCount(), 1);
}

TEST_F(UiPointerTest, HandlersMayDestroyWhatWasPressed) {
    int clicks = 0;
    Button* b = ButtonBox("B", canvas->transform(), {0, 0}, {200, 200}, &clicks);
    GameObject* go = b->gameObject();
    b->onClick.AddListener([go] { Engine::Get().DestroyImmediate(go); });
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(h.Find("B"), nullptr);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, ATapThatClosesItsButtonStillCountsAsOverTheUI) {
    // Game code in Update asks, in the frame the pointer went down, whether it is over the UI; the
    // click that hides the button comes with the release, a frame later.
    class PressWatcher : public Component {
        SIP_COMPONENT(PressWatcher)
      public:
        int pressesOnUi = 0, pressesOffUi = 0;
        void Update() override {
            if (!Input::GetMouseButtonDown(0)) return;
            (UI::IsPointerOverUI() ? pressesOnUi : pressesOffUi) += 1;
        }
    };
    auto* watcher = GameObject::Create("Watcher")->AddComponent<PressWatcher>();
    Button* close = ButtonBox("Close", canvas->transform(), {0, 0}, {200, 200}, nullptr);
    GameObject* go = close->gameObject();
    close->onClick.AddListener([go] { go->SetActive(false); });
    glm::vec2 p = Script({0, 0});
    h.TouchDown(0, p.x, p.y);
    h.TouchUp(0);  // down and up between two frames: Began in one frame, Ended in the next
    h.Step(3);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(watcher->pressesOnUi, 1);
    Tap({0, 0});  // the button is gone now
    EXPECT_EQ(watcher->pressesOffUi, 1);
}
