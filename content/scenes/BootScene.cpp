/*
 * Fills the first scene with the launch objects, a splash canvas and the Idle object that leads on
 * to loading. The splash sits one step below the loading canvas's order, so the loading screen
 * covers it when both are up.
 */
#include "content/scenes/BootScene.h"

#include "content/kit/SceneKit.h"
#include "content/scenes/LaunchObjects.h"
#include "content/ui/ScreenLayout.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "game/loading/Idle.h"

namespace content {

void BuildBootScene(sip::Scene& scene) {
    AddLaunchObjects(scene);
    sip::GameObject* splash =
        sip::UI::CreateCanvas("SplashCanvas", kLoadingCanvasOrder - 1, ui::ScreenLayout::Current().match);
    ui::Picture(ui::Cover("background", splash->transform()), "", ui::colors::Hex(0xffe3d3));
    // The game's cup on its ribbon, as the menu greets the player.
    sip::Transform& s = splash->transform();
    ui::Picture(ui::Element("Logo", s, {0.5f, 0.5f}, {0.0f, 250.0f}, {300.0f, 300.0f}), "icon_cup")->raycastTarget =
        false;
    // The cup spans y 100 to 400 and the ribbon reaches up to 102.5, so the two just overlap.
    ui::Picture(ui::Element("TitleRibbon", s, {0.5f, 0.5f}, {0.0f, 0.0f}, {780.0f, 205.0f}), "ribbon")
        ->raycastTarget = false;
    ui::ShadowedLabel(s, "Title", {0.5f, 0.5f}, {0.0f, 20.0f}, {620.0f, 130.0f}, &ui::Texts::title, 92,
                      ui::colors::White, ui::colors::RoseShadow);
    AddObject<game::Idle>(scene, "Idle");
}

}  // namespace content
