/*
 * Exercises the small controllers that switch what the game shows: camera zoom, background
 * picture, sprite fitting, popups and item menus. Each test builds just the objects its controller
 * needs in a headless scene, calls the controller and reads the result from the cameras, renderers
 * or active flags it drives. Where a component reads its fields at creation, its object is made
 * inactive, filled in and then activated. Several tests also pass enum values outside the known
 * kinds to pin down what happens then.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/AutoSpriteStretch.h"
#include "game/shell/BackgroundController.h"
#include "game/shell/CameraManager.h"
#include "game/shell/UIGameplayScrollViewsController.h"
#include "game/shell/UIPopupController.h"

using namespace sip;
using namespace game;

namespace {

// The members are unset until AddCameras has run inside the boot callback, so a test may use them
// only after Boot.
struct Cameras {
    Camera* main;
    Camera* effect;
    CameraManager* manager;
};

Cameras AddCameras() {
    auto* rig = GameObject::Create("CameraManager");
    auto* main = GameObject::Create("Main", rig->transform())->AddComponent<Camera>();
    main->gameObject()->SetTag("MainCamera");
    // Size 7 is neither of the zoom presets, 10 and 15, so a zoom that started from the size on
    // show would differ visibly from one that starts at a preset.
    main->orthographicSize = 7.0f;
    auto* effect = GameObject::Create("Effect", rig->transform())->AddComponent<Camera>();
    auto* m = rig->AddComponent<CameraManager>();
    m->cameraMain = main;
    m->cameraEffect = effect;
    return {main, effect, m};
}

TEST(CameraManager, InstantZoomsSetBothCamerasAndRunTheActionAtOnce) {
    HeadlessHarness h;
    Cameras c;
    h.Boot("Main", [&](Scene&) { c = AddCameras(); });
    struct Case {
        ZoomType type;
        float size;
    };
    // Out means 15 and In means 10, on both cameras alike, and an instant zoom has to run its
    // action before Zoom returns. In comes last, which leaves the size at 10 for the check after
    // the loop.
    for (Case k : {Case{ZoomType::Out, 15.0f}, Case{ZoomType::In, 10.0f}}) {
        bool ran = false;
        c.manager->Zoom(k.type, true, [&] { ran = true; });
        EXPECT_TRUE(ran);
        EXPECT_EQ(c.main->orthographicSize, k.size);
        EXPECT_EQ(c.effect->orthographicSize, k.size);
    }
    // A value outside the two presets changes nothing, not even the start size.
    bool ran = false;
    c.manager->Zoom(static_cast<ZoomType>(7), true, [&] { ran = true; });
    EXPECT_FALSE(ran);
    // The size is still that of the last loop round, which shows that nothing was written.
    EXPECT_EQ(c.main->orthographicSize, 10.0f);
}

TEST(CameraManager, TimedZoomStartsFromTheOtherPresetAndEasesInRealTimeWhilePaused) {
    HeadlessHarness h;
    Cameras c;
    h.Boot("Main", [&](Scene&) { c = AddCameras(); });
    // With game time stopped, the zoom can advance only on real time.
    Time::SetTimeScale(0.0f);
    bool done = false;
    c.manager->Zoom(ZoomType::In, false, [&] { done = true; });
    EXPECT_EQ(c.main->orthographicSize, 15.0f);  // jumps to the wide view first, whatever it showed
    h.StepSeconds(0.5);
    EXPECT_FALSE(done);
    // The size runs from 15 down to 10, so the middle is 12.5. The curve is at its steepest here,
    // and the tolerance of 0.3 allows for a frame more or less.
    EXPECT_NEAR(c.main->orthographicSize, 12.5f, 0.3f);  // sine in-out is half way at half time
    EXPECT_EQ(c.effect->orthographicSize, c.main->orthographicSize);
    // This brings the total to 1.05 s, past the end of the zoom, where both cameras must hold the
    // preset exactly.
    h.StepSeconds(0.55);
    EXPECT_TRUE(done);
    EXPECT_EQ(c.main->orthographicSize, 10.0f);
    EXPECT_EQ(c.effect->orthographicSize, 10.0f);
}

class BackgroundTest : public ::testing::Test {
  protected:
    // Boots a scene with one background object that holds the given number of distinct pictures.
    // The object stays inactive until its renderer and list are in place, because activation
    // already shows the default picture. The controller's spriteRenderer is left unset here, so it
    // has to find the renderer on its own object.
    BackgroundController* Build(int pictures) {
        BackgroundController* bg = nullptr;
        h.Boot("Main", [&](Scene&) {
            auto* go = GameObject::Create("Background");
            go->SetActive(false);
            go->AddComponent<SpriteRenderer>();
            bg = go->AddComponent<BackgroundController>();
            for (int i = 0; i < pictures; ++i) bg->listBackground.push_back(Sprite::White(4.0f + i));
            go->SetActive(true);
        });
        return bg;
    }
    // Looks up the renderer's sprite by identity and returns its index in the list, or -1 if it
    // shows none of the listed pictures.
    int Shown(BackgroundController* bg) {
        auto* r = bg->gameObject()->GetComponent<SpriteRenderer>();
        for (size_t i = 0; i < bg->listBackground.size(); ++i)
            if (r->sprite == bg->listBackground[i]) return static_cast<int>(i);
        return -1;
    }
    HeadlessHarness h;
};

TEST_F(BackgroundTest, CreationShowsTheDefaultAndRandomDrawsEveryOtherPictureNeverTheDefault) {
    BackgroundController* bg = Build(4);
    EXPECT_EQ(Shown(bg), 0);  // the renderer on its own object was taken
    // A fixed seed makes the draws repeatable, and 200 of them are plenty to reach each of three
    // pictures. Comparing the whole set checks both sides at once: an index 0 or -1 would be one
    // too many, and a picture that is never drawn would be missing.
    Random::Seed(3);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        bg->ChangeBackground(BackgroundType::Random);
        seen.insert(Shown(bg));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    bg->ChangeBackground(BackgroundType::Default);
    EXPECT_EQ(Shown(bg), 0);
    bg->ChangeBackground(static_cast<BackgroundType>(5));  // anything but Random is the default
    EXPECT_EQ(Shown(bg), 0);
}

TEST_F(BackgroundTest, RandomWithOnlyTheDefaultKeepsItAndNoRendererIsSkipped) {
    BackgroundController* bg = Build(1);
    // With one picture there is no index besides the default to draw from, so the request has to
    // end at index 0 instead of picking from an empty range.
    bg->ChangeBackground(BackgroundType::Random);
    EXPECT_EQ(Shown(bg), 0);
    bg->spriteRenderer.reset();
    bg->ChangeBackground(BackgroundType::Default);  // nothing to draw on: nothing happens
}

TEST(AutoSpriteStretch, FitsTheScreenAtCreationAndFollowsTheZoom) {
    struct Case {
        bool keepAspect;
        // The expected scale is a screen measure over a picture measure. Without the aspect ratio
        // each axis has its own: 11.25 / 20 = 0.5625 and 20 / 30 = 0.667. With it, x and y share
        // 10.95 / 20 = 0.5475. The z scale stays 1 in both cases.
        glm::vec3 fitted;
    };
    // A 1080 x 1920 screen shows world (-5.625..5.625, -10..10) at size 10; the picture is 20 x 30.
    const Case cases[] = {
        {true, {10.95f / 20.0f, 10.95f / 20.0f, 1.0f}},
        {false, {11.25f / 20.0f, 20.0f / 30.0f, 1.0f}},
    };
    for (const Case& k : cases) {
        HeadlessHarness h;
        Screen::Set(1080, 1920);
        AutoSpriteStretch* stretch = nullptr;
        Camera* cam = nullptr;
        h.Boot("Main", [&](Scene&) {
            cam = GameObject::Create("Camera")->AddComponent<Camera>();
            cam->orthographicSize = 10.0f;
            auto* go = GameObject::Create("Picture");
            go->SetActive(false);
            // 2000 pixels at 100 per unit make a picture 20 units wide and high; the y scale of
            // 1.5 on the next line brings the height to 30.
            go->AddComponent<SpriteRenderer>()->sprite = Sprite::White(2000.0f, 100.0f);
            go->transform().SetLocalScale({1.0f, 1.5f, 1.0f});  // 20 x 30 world units
            stretch = go->AddComponent<AutoSpriteStretch>();
            stretch->KeepAspectRatio = k.keepAspect;
            stretch->scaleFactor = 0.1f;
            // The fit is worked out on activation, so the camera's size, the sprite, the object's
            // scale and both settings have to be in place by now.
            go->SetActive(true);
        });
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(stretch->defaultScale[i], k.fitted[i], 1e-4f) << k.keepAspect;
        // Going from size 10 to 15 is a factor of 1.5, and Stretch applies it to the fitted scale
        // stored at creation: an x of 0.5625 becomes 0.84375.
        cam->orthographicSize = 15.0f;
        stretch->Stretch();
        EXPECT_NEAR(stretch->transform().localScale().x, k.fitted.x * 1.5f, 1e-4f);
        EXPECT_NEAR(stretch->transform().localScale().y, k.fitted.y * 1.5f, 1e-4f);
    }
}

TEST(UIPopupController, OpensByKindOverTheOthersAndClosesAllAtOnce) {
    HeadlessHarness h;
    UIPopupController* popups = nullptr;
    GameObject *rate = nullptr, *choose = nullptr;
    h.Boot("Main", [&](Scene&) {
        rate = GameObject::Create("popRateUs");
        choose = GameObject::Create("popChooseBoba");
        rate->SetActive(false);
        choose->SetActive(false);
        auto* go = GameObject::Create("UIPopupController");
        go->SetActive(false);
        popups = go->AddComponent<UIPopupController>();
        popups->popRateUs = rate;
        popups->popChooseBoba = choose;  // no policy popup in this scene
        go->SetActive(true);
    });
    // The list has a slot for each of the three popup fields, in the order rate, choose, policy.
    // The unset policy popup still takes its slot, as an empty entry, and is not left out.
    ASSERT_EQ(popups->popupList.size(), 3u);
    EXPECT_EQ(popups->popupList[0].get(), rate);
    EXPECT_EQ(popups->popupList[1].get(), choose);
    EXPECT_FALSE(popups->popupList[2]);

    // Opening a popup leaves those already open as they are, so both are up when ClosePopup is
    // called once. Closing has to pass over the empty policy slot as well.
    popups->OpenPopup(PopupType::ChooseBoba);
    popups->OpenPopup(PopupType::RateUs);
    popups->OpenPopup(PopupType::Policy);          // unset: skipped
    popups->OpenPopup(static_cast<PopupType>(9));  // not a popup: nothing
    EXPECT_TRUE(rate->activeSelf());
    EXPECT_TRUE(choose->activeSelf());
    popups->ClosePopup();
    EXPECT_FALSE(rate->activeSelf());
    EXPECT_FALSE(choose->activeSelf());
}

TEST(UIGameplayScrollViewsController, OpensOnlyTheNamedMenuAndClosesAllThree) {
    HeadlessHarness h;
    UIGameplayScrollViewsController* menus = nullptr;
    GameObject* objects[3] = {};
    h.Boot("Main", [&](Scene&) {
        menus = GameObject::Create("Menus")->AddComponent<UIGameplayScrollViewsController>();
        const char* names[] = {"menuIngredients", "menuStraws", "menuCups"};
        for (int i = 0; i < 3; ++i) {
            objects[i] = GameObject::Create(names[i]);
            objects[i]->SetActive(false);
        }
        menus->menuIngredients = objects[0];
        menus->menuStraws = objects[1];
        menus->menuCups = objects[2];
    });
    // Reads the flags afresh on each call, in the order ingredients, straws, cups, so one
    // comparison covers the menu that was asked for and the two that must not change.
    auto states = [&] {
        return std::vector<bool>{objects[0]->activeSelf(), objects[1]->activeSelf(),
                                 objects[2]->activeSelf()};
    };
    // These item kinds have no menu here, so asking to open them must leave all three closed.
    for (ItemType none : {ItemType::Boba, ItemType::Fruit, ItemType::Decor}) menus->OpenMenu(none, true);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    // Topping stands for menuIngredients and Cup for menuCups. Opening the second does not close
    // the first, so both are active afterwards.
    menus->OpenMenu(ItemType::Topping, true);
    menus->OpenMenu(ItemType::Cup, true);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(menus->IsMenuOpen(ItemType::Cup));
    // Passing false closes the named menu alone; the cups stay open.
    menus->OpenMenu(ItemType::Topping, false);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    // Opening the straws next to the cups gives CloseAllMenu two open menus to close and one that
    // is closed already.
    menus->OpenMenu(ItemType::Straw, true);
    menus->CloseAllMenu();
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
}

}  // namespace
