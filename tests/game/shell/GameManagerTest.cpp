/*
 * Runs the home scene's shell as a whole and checks which groups, panels, popups, camera size,
 * background and ad calls result from a mode switch. Shell builds its objects inside the scene
 * callback of FrontEndRig; the tests then drive GameManager and UIManager through their singletons
 * and read the results straight from the objects. The building order matters, because GameManager
 * opens the menu as soon as it is activated and the managers involved must exist by then. Ad calls
 * are compared as whole lists, so their order counts too.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/BackgroundController.h"
#include "game/shell/CameraManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIPopupController.h"
#include "game/ui/FrontEndRig.h"

using namespace sip;
using namespace game;
using frontend_test::FrontEndRig;

namespace {

// The shell of the home scene: groups, panels, a policy popup, cameras, a background, then
// GameManager, whose creation opens the menu.
struct Shell {
    // These pointers have no initial value. Build fills them when the rig runs the scene callback,
    // so a test has to create its rig before it touches them.
    GameObject *normal, *juice, *buffet, *menu, *panelNormal, *panelJuice, *policy;
    Camera* camera;
    BackgroundController* bg;

    void Build() {
        // Objects start inactive so that components can be added and their fields set before
        // activation runs their start-up code. For groups and panels it is also the state from
        // which a mode switch has to turn them on.
        auto hidden = [](const char* name) {
            auto* go = GameObject::Create(name);
            go->SetActive(false);
            return go;
        };
        normal = hidden("GameplayNormal");
        juice = hidden("GameplayJuice");
        buffet = hidden("GameplayBuffet");
        menu = hidden("panelMenu");
        panelNormal = hidden("panelGameplayNormal");
        panelJuice = hidden("panelGameplayJuice");
        policy = hidden("popPolicy");
        auto* rig = GameObject::Create("CameraManager");
        // A start away from the origin gives the later check for position zero its meaning: from
        // (0, 0, 0) it would pass without any move.
        rig->transform().SetPosition({3.0f, 4.0f, 0.0f});
        camera = GameObject::Create("Main Camera", rig->transform())->AddComponent<Camera>();
        camera->gameObject()->SetTag("MainCamera");
        rig->AddComponent<CameraManager>()->cameraMain = camera;
        auto* bgObject = hidden("Background");
        bgObject->AddComponent<SpriteRenderer>();
        bg = bgObject->AddComponent<BackgroundController>();
        // Four distinct sprites, of which index 0 is the default, leave three for the random draw.
        for (int i = 0; i < 4; ++i) bg->listBackground.push_back(Sprite::White(4.0f + i));
        bgObject->SetActive(true);
        auto* ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
        ui->panelMenu = menu;
        ui->panelGameplayNormal = panelNormal;
        ui->panelGameplayJuice = panelJuice;
        GameObject::Create("UIPopupController")->AddComponent<UIPopupController>()->popPolicy = policy;
        // Created last and kept inactive until its three groups are set, since activation opens
        // the menu at once and that needs UIManager, its panels and the popup controller.
        auto* gmObject = hidden("GameManager");
        auto* gm = gmObject->AddComponent<GameManager>();
        gm->GameplayNormal = normal;
        gm->GameplayJuice = juice;
        gm->GameplayBuffet = buffet;
        gmObject->SetActive(true);
    }
    bool DefaultBackground() const {
        return bg->gameObject()->GetComponent<SpriteRenderer>()->sprite == bg->listBackground[0];
    }
};

TEST(UIManager, FirstMenuShowsThePolicyWithTheBannerAndLaterOnesTheMediumRectangle) {
    Shell s;
    // Creating the rig boots the scene and thereby opens the first menu, so the checks that follow
    // need no call of their own.
    FrontEndRig rig([&](Scene&) { s.Build(); });
    EXPECT_TRUE(s.menu->activeSelf());
    EXPECT_TRUE(s.policy->activeSelf());
    EXPECT_EQ(rig.ads->calls, (std::vector<std::string>{"HideMREC", "ShowBanner"}));
    EXPECT_FALSE(rig.data->isFirstSession());
    EXPECT_EQ(rig.Events().front(), "open_app");

    // From an empty log, the two openings below add two calls each: false hides the rectangle and
    // shows the banner, true shows the rectangle and hides the banner.
    rig.ads->calls.clear();
    s.policy->SetActive(false);
    UIManager::Instance()->OpenMenuPanel(false);
    UIManager::Instance()->OpenMenuPanel(true);
    EXPECT_FALSE(s.policy->activeSelf());  // once only
    EXPECT_EQ(rig.ads->calls, (std::vector<std::string>{"HideMREC", "ShowBanner", "ShowMREC", "HideBanner"}));
}

TEST(GameManager, TheJuiceModeZoomsOutOnARandomBackgroundAndLeavingRestoresTheMenu) {
    Shell s;
    FrontEndRig rig([&](Scene&) { s.Build(); });
    GameManager* gm = GameManager::Instance();
    // Repeating the round trip covers several random draws and shows that leaving restores the
    // state from which the next entry starts.
    for (int round = 0; round < 5; ++round) {
        gm->PrepareJuiceGame(true);
        EXPECT_TRUE(s.juice->activeSelf());
        EXPECT_TRUE(s.panelJuice->activeSelf());
        EXPECT_FALSE(s.normal->activeSelf() || s.panelNormal->activeSelf() || s.menu->activeSelf());
        EXPECT_EQ(s.camera->orthographicSize, 15.0f);
        EXPECT_FALSE(s.DefaultBackground());
        // Camera and background go back to the origin at once.
        EXPECT_EQ(CameraManager::Instance()->transform().position(), glm::vec3(0.0f));

        gm->PrepareJuiceGame(false);
        EXPECT_FALSE(s.juice->activeSelf() || s.panelJuice->activeSelf());
        EXPECT_TRUE(s.menu->activeSelf());
        EXPECT_EQ(s.camera->orthographicSize, 10.0f);
        EXPECT_TRUE(s.DefaultBackground());
    }
}

TEST(GameManager, TheBubbleTeaModeShowsOnlyItsGroupAndPanelAndLeavingShowsTheMenu) {
    Shell s;
    FrontEndRig rig([&](Scene&) { s.Build(); });
    GameManager* gm = GameManager::Instance();
    // Sets up what juice mode would leave behind, its group on and the camera at 15, so that the
    // switch has to undo both by itself.
    s.juice->SetActive(true);
    s.camera->orthographicSize = 15.0f;
    gm->PrepareNormalGame(true);
    EXPECT_TRUE(s.normal->activeSelf() && s.panelNormal->activeSelf());
    EXPECT_FALSE(s.juice->activeSelf() || s.menu->activeSelf() || s.policy->activeSelf());
    EXPECT_EQ(s.camera->orthographicSize, 10.0f);
    // Only the ad calls made on leaving are compared: the menu comes back with the medium
    // rectangle in place of the banner.
    rig.ads->calls.clear();
    gm->PrepareNormalGame(false);
    EXPECT_FALSE(s.normal->activeSelf() || s.panelNormal->activeSelf());
    EXPECT_TRUE(s.menu->activeSelf());
    EXPECT_EQ(rig.ads->calls, (std::vector<std::string>{"ShowMREC", "HideBanner"}));
}

TEST(GameManager, MoveToPositionPlacesAtOnceOrMovesInRealTime) {
    Shell s;
    FrontEndRig rig([&](Scene&) { s.Build(); });
    GameManager* gm = GameManager::Instance();
    GameObject* target = GameObject::Create("Target");
    // Zero and a negative duration both mean no travel time: the target is placed and the action
    // runs before the call returns. The check inside the action shows that the position is set
    // first.
    for (float instant : {0.0f, -1.0f}) {
        bool ran = false;
        gm->MoveToPosition(target, {1.0f, 2.0f, 0.0f}, instant, [&] {
            ran = true;
            EXPECT_EQ(target->transform().position(), glm::vec3(1.0f, 2.0f, 0.0f));
        });
        EXPECT_TRUE(ran);
        // Back to the origin, so that the second duration cannot pass on the position left by the
        // first.
        target->transform().SetPosition(glm::vec3(0.0f));
    }
    bool ran = false;
    // Game time stands still from here on, so any progress below comes from real time.
    Time::SetTimeScale(0.0f);
    gm->MoveToPosition(target, {4.0f, 0.0f, 0.0f}, 0.5f, [&] { ran = true; });
    EXPECT_FALSE(ran);
    // Four units in 0.5 s are 8 units per second, so 0.25 s reaches x = 2. The tolerance of 0.1
    // takes up the length of a frame.
    rig.h.StepSeconds(0.25);
    EXPECT_NEAR(target->transform().position().x, 2.0f, 0.1f);  // linear
    EXPECT_FALSE(ran);
    // Now 0.55 s have passed, just beyond the end. The final x is compared exactly, so the move
    // has to land on the target and not merely near it.
    rig.h.StepSeconds(0.3);
    EXPECT_TRUE(ran);
    EXPECT_EQ(target->transform().position().x, 4.0f);
    gm->MoveToPosition(nullptr, {}, 0.0f, [] { FAIL() << "no target, no action"; });
}

}  // namespace
