/*
 * Lays out a canvas with a full-screen picture, two shadowed lines of text and a framed bar, then
 * hands the bar's inner image to the Loading component. That image is the one link between the
 * layout and the code that runs the screen.
 */
#include "content/scenes/LoadingScene.h"

#include "content/kit/SceneKit.h"
#include "content/scenes/LaunchObjects.h"
#include "content/ui/ScreenLayout.h"
#include "content/ui/Texts.h"
#include "content/ui/UiKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "game/loading/Loading.h"
#include "game/ui/AdaptiveUiScaler.h"

namespace content {

void BuildLoadingScene(sip::Scene& scene) {
    using namespace ui;
    sip::GameObject* canvas =
        sip::UI::CreateCanvas("LoadingCanvas", kLoadingCanvasOrder, ScreenLayout::Current().match);
    canvas->AddComponent<game::AdaptiveUiScaler>();
    // Takes every finger: the home scene's menu may already lie under it.
    Picture(Cover("background", canvas->transform()), "", colors::Hex(0xffe3d3));
    ShadowedLabel(canvas->transform(), "title", {0.5f, 0.62f}, {0.0f, 0.0f}, {900.0f, 200.0f}, &Texts::title,
                  120.0f, colors::Rose, colors::RoseShadow);
    ShadowedLabel(canvas->transform(), "subtitle", {0.5f, 0.62f}, {0.0f, -130.0f}, {900.0f, 90.0f},
                  &Texts::subtitle, 50.0f, colors::InkSoft, colors::Hex(0xffffff, 0.6f));

    sip::GameObject* frame =
        Element("barFrame", canvas->transform(), {0.5f, 0.3f}, {0.0f, 0.0f}, {760.0f, 70.0f});
    sip::Image* frameImage = Picture(frame, "", colors::Hex(0xffffff));
    frameImage->cornerRadius = 35.0f;
    // The fill is 30 narrower and 26 lower than its frame, so centring it leaves a white rim of 15
    // at the ends and 13 above and below.
    sip::GameObject* bar =
        Element("fillbar", frame->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {730.0f, 44.0f});
    sip::Image* fill = Picture(bar, "", colors::Rose);
    fill->cornerRadius = 22.0f;
    // The filled type shows progress as a fraction of the image, so the element itself is not
    // resized.
    fill->type = sip::Image::Type::Filled;
    fill->fillMethod = sip::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);

    AddObject<game::Loading>(scene, "Loading")->fillbar = fill;
}

}  // namespace content
