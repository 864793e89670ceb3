/*
 * Adds the launch objects, a plain coloured splash and the Idle object that carries on from there.
 * The splash canvas sits one order below kLoadingCanvasOrder, so a loading canvas covers it.
 */
#include "content/scenes/BootScene.h"

#include "content/kit/SceneKit.h"
#include "content/scenes/LaunchObjects.h"
#include "content/ui/ScreenLayout.h"
#include "content/ui/UiKit.h"
#include "engine/ui/UI.h"
#include "game/loading/Idle.h"

namespace content {

void BuildBootScene(sip::Scene& scene) {
    AddLaunchObjects(scene);
    sip::GameObject* splash =
        sip::UI::CreateCanvas("SplashCanvas", kLoadingCanvasOrder - 1, ui::ScreenLayout::Current().match);
    ui::Picture(ui::Cover("background", splash->transform()), "", ui::colors::Hex(0xffe3d3));
    AddObject<game::Idle>(scene, "Idle");
}

}  // namespace content
