/*
 * Checks when popups open, close and accept taps, on small canvases built in code with time
 * stepped by hand. Each test declares its scene before the FrontEndRig, whose callback runs Build,
 * so the scene's pointers are set by the time the test uses them and the scene outlives the rig.
 * Activating the popup starts its opening; stepping 0.3 s is enough to finish it, and taps before
 * that are ignored. The rating tests add stars and answer buttons to the same popup scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGroup.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIPopupController.h"
#include "game/ui/FrontEndRig.h"
#include "game/ui/UIChooseBobaPopup.h"
#include "game/ui/UIRateUsPopup.h"

using namespace sip;
using namespace game;
using frontend_test::Box;
using frontend_test::FrontEndRig;

namespace {

// A popup of type T on a canvas: its panel (with a UI group), a close button and an inner button
// that counts its clicks.
template <class T>
struct PopupScene {
    GameObject* popup = nullptr;
    T* anim = nullptr;
    Button* close = nullptr;
    int innerClicks = 0;
    // Build leaves this at zero and hooks nothing to it; a test that wants the count sets
    // onPanelCloseAction itself.
    int closeActions = 0;

    void Build() {
        GameObject* canvas = UI::CreateCanvas("Canvas");
        popup = Box("popup", canvas->transform(), {0, 0}, {800, 800});
        // Inactive while its components and fields are filled in, so the opening starts at the
        // test's own SetActive(true).
        popup->SetActive(false);
        popup->AddComponent<UIGroup>();
        close = Box("closeButtons_0", popup->transform(), {300, 300}, {120, 120})->AddComponent<Button>();
        // The listener keeps a pointer to this scene, so the scene must not be moved or copied
        // away after Build.
        Box("inner", popup->transform(), {0, -200}, {200, 120})
            ->AddComponent<Button>()
            ->onClick.AddListener([this] { ++innerClicks; });
        anim = popup->AddComponent<T>();
        anim->popupPanel = popup->GetComponent<RectTransform>();
        anim->closeButtons.emplace_back(close);
    }
};

using Basic = PopupScene<PanelAnimation>;

TEST(PanelAnimation, GrowsInInRealTimeAndTakesNoInputUntilItHasOpened) {
    Basic s;
    FrontEndRig rig([&](Scene&) { s.Build(); });
    // Game time stands still from here on, so the growth below can only come from unscaled time.
    Time::SetTimeScale(0.0f);
    s.popup->SetActive(true);
    auto* group = s.popup->GetComponent<UIGroup>();
    EXPECT_FALSE(group->interactable);
    EXPECT_FLOAT_EQ(s.popup->transform().localScale().x, 0.1f);
    rig.h.StepSeconds(0.1);
    EXPECT_TRUE(s.anim->animating());
    // Held back, not disabled: the buttons keep their own look while the panel grows.
    for (const char* name : {"inner", "closeButtons_0"})
        EXPECT_EQ(rig.h.Find(name)->GetComponent<Image>()->tint(), Color::White()) << name;
    rig.Tap("inner");  // while growing: ignored
    EXPECT_EQ(s.innerClicks, 0);
    rig.h.StepSeconds(0.2);
    EXPECT_FALSE(s.anim->animating());
    EXPECT_TRUE(group->interactable);
    EXPECT_FLOAT_EQ(s.popup->transform().localScale().x, 1.0f);
    rig.Tap("inner");
    EXPECT_EQ(s.innerClicks, 1);
}

TEST(PanelAnimation, CloseButtonShrinksItOutRunsTheCloseActionThenHidesIt) {
    Basic s;
    FrontEndRig rig([&](Scene&) { s.Build(); });
    s.anim->onPanelCloseAction = [&] {
        ++s.closeActions;
        // This check runs only if the action is called; the count of 1 expected further down keeps
        // it from being skipped silently.
        EXPECT_TRUE(s.popup->activeSelf());  // before the popup goes
    };
    s.popup->SetActive(true);
    rig.h.StepSeconds(0.3);
    rig.Tap("closeButtons_0");
    EXPECT_TRUE(s.popup->activeSelf());
    // Input is cut off as soon as closing begins, while the object itself stays active until the
    // shrink ends.
    EXPECT_FALSE(s.popup->GetComponent<UIGroup>()->interactable);
    rig.Tap("inner");  // while shrinking: ignored
    EXPECT_EQ(s.innerClicks, 0);
    rig.h.StepSeconds(0.3);
    EXPECT_EQ(s.closeActions, 1);
    EXPECT_FALSE(s.popup->activeSelf());
}

TEST(PanelAnimation, SwitchingItOffMidCloseNeverRunsTheCloseAction) {
    Basic s;
    FrontEndRig rig([&](Scene&) {
        s.Build();
        // The popup is a plain PanelAnimation here; this slot only makes it known to the
        // controller, so that ClosePopup can switch it off.
        GameObject::Create("UIPopupController")->AddComponent<UIPopupController>()->popChooseBoba = s.popup;
    });
    s.anim->onPanelCloseAction = [&] { ++s.closeActions; };
    UIPopupController::Instance()->Awake();  // the list, with the popup set after creation
    s.popup->SetActive(true);
    rig.h.StepSeconds(0.3);
    s.anim->AutoClosePanel();
    rig.h.StepSeconds(0.1);
    UIPopupController::Instance()->ClosePopup();
    EXPECT_FALSE(s.popup->activeSelf());
    // Longer than the 0.3 s a normal close needs, so a close action still pending would have run
    // by now.
    rig.h.StepSeconds(0.5);
    EXPECT_EQ(s.closeActions, 0);
    // Opened again, it grows in as new.
    s.popup->SetActive(true);
    rig.h.StepSeconds(0.3);
    EXPECT_TRUE(s.popup->activeSelf());
    EXPECT_FLOAT_EQ(s.popup->transform().localScale().x, 1.0f);
}

TEST(UIChooseBobaPopup, ClosingItWithItsButtonBringsTheMenuBack) {
    PopupScene<UIChooseBobaPopup> s;
    GameObject* menu = nullptr;
    FrontEndRig rig([&](Scene&) {
        s.Build();
        menu = GameObject::Create("panelMenu");
        // Starts hidden, so finding it active at the end shows that closing the popup brought it
        // up.
        menu->SetActive(false);
        GameObject::Create("UIManager")->AddComponent<UIManager>()->panelMenu = menu;
    });
    rig.data->SetIsFirstSession(false);
    s.popup->SetActive(true);
    rig.h.StepSeconds(0.3);
    rig.Tap("closeButtons_0");
    rig.h.StepSeconds(0.3);
    EXPECT_FALSE(s.popup->activeSelf());
    EXPECT_TRUE(menu->activeSelf());
}

struct RateUsScene {
    PopupScene<UIRateUsPopup> base;
    std::vector<UIStarIcon*> stars;
    void Build() {
        base.Build();
        // Both sprites are white and differ only in the number passed; Lit tells them apart by
        // comparing with starOn.
        auto on = Sprite::White(8.0f), off = Sprite::White(6.0f);
        for (int i = 0; i < 5; ++i) {
            // Centres run -300, -150, 0, 150, 300; at 120 wide that leaves gaps of 30, so a tap on
            // one star cannot land on its neighbour.
            GameObject* go = Box("star" + std::to_string(i + 1), base.popup->transform(),
                                 {-300.0f + 150 * i, 0}, {120, 120});
            go->AddComponent<Button>();
            auto* star = go->AddComponent<UIStarIcon>();
            star->starOn = on;
            star->starOff = off;
            // Counted from 1, in step with the object names: star3 has position 3.
            star->starPosition = i + 1;
            stars.push_back(star);
            base.anim->starButtonList.emplace_back(star);
        }
        base.anim->packageName = "com.example.sip";
        base.anim->buttonYes =
            Box("yes", base.popup->transform(), {150, -320}, {200, 100})->AddComponent<Button>();
        base.anim->buttonLater =
            Box("later", base.popup->transform(), {-150, -320}, {200, 100})->AddComponent<Button>();
    }
    // One character per star from left to right, '*' where the image holds that star's starOn and
    // '.' for anything else; with three lit it gives "***..".
    std::string Lit() const {
        std::string s;
        for (auto* star : stars)
            s += star->gameObject()->GetComponent<Image>()->sprite == star->starOn ? '*' : '.';
        return s;
    }
};

TEST(UIRateUsPopup, AStarLightsItselfAndEveryStarBeforeIt) {
    RateUsScene s;
    FrontEndRig rig([&](Scene&) { s.Build(); });
    s.base.popup->SetActive(true);
    rig.h.StepSeconds(0.3);
    // Build never sets this count; it has to agree with the five stars in starButtonList.
    EXPECT_EQ(s.base.anim->ratingIconCount, 5);
    struct Case {
        const char* star;
        const char* lit;
    };
    // The cases share one popup, so each starts from the last one's picture: 3 to 1 must put two
    // stars out, 1 to 5 lights four more, and 5 to 2 puts three out again.
    for (Case c :
         {Case{"star3", "***.."}, Case{"star1", "*...."}, Case{"star5", "*****"}, Case{"star2", "**..."}}) {
        rig.Tap(c.star);
        EXPECT_EQ(s.Lit(), c.lit) << c.star;
    }
    EXPECT_FALSE(rig.data->isRated());  // stars only change the picture
    EXPECT_TRUE(Application::openedUrls().empty());
}

TEST(UIRateUsPopup, YesOpensTheStorePageAndBothButtonsEndTheOffer) {
    struct Case {
        const char* button;
        std::vector<std::string> urls;
    };
    const Case cases[] = {{"yes", {"https://play.google.com/store/apps/details?id=com.example.sip"}},
                          {"later", {}}};
    for (const Case& c : cases) {
        // A fresh scene and rig for each button, because an answer marks the game as rated and
        // closes the popup.
        RateUsScene s;
        FrontEndRig rig([&](Scene&) { s.Build(); });
        // The list is static on Application, so it is emptied to keep the address opened by "yes"
        // from counting against "later".
        Application::ClearOpenedUrls();
        s.base.popup->SetActive(true);
        rig.h.StepSeconds(0.3);
        rig.Tap(c.button);
        EXPECT_TRUE(rig.data->isRated()) << c.button;
        // linkApp holds the market form of the address whichever button is tapped, while the
        // address opened by "yes" is the https one; both end in packageName.
        EXPECT_EQ(s.base.anim->linkApp, "market://details?id=com.example.sip");
        EXPECT_EQ(Application::openedUrls(), c.urls) << c.button;
        rig.h.StepSeconds(0.3);
        EXPECT_FALSE(s.base.popup->activeSelf()) << c.button;
    }
}

}  // namespace
