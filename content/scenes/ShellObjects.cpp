/*
 * Builds the cameras, the background and a star burst, each kept inactive while its components are
 * wired and switched on once the references are set. The two cameras divide the world by layer:
 * the main one leaves out Effect, and the second draws nothing else. The stars sit on that layer,
 * so they reach the screen through the second camera alone. The close zoom sets both cameras and
 * the background's scale, which keeps them in step.
 */
#include "content/scenes/ShellObjects.h"

#include "content/Art.h"
#include "content/PhysicsLayers.h"
#include "content/Tags.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/AutoSpriteStretch.h"
#include "game/shell/BackgroundController.h"
#include "game/shell/CameraManager.h"
#include "game/ui/ParticleMove.h"

namespace content {
namespace {

constexpr float kZoomIn = 10.0f;
constexpr float kZoomOut = 15.0f;
constexpr int kBackgroundCount = 4;
constexpr int kBackgroundOrder = -200;  // behind everything of the modes

}  // namespace

void AddCamerasAndBackground(sip::Scene& scene) {
    auto* rig = sip::GameObject::Create("CameraManager", &scene);
    // Both cameras hang under this object, so they stay inactive too until the manager has its
    // references and zoom values.
    rig->SetActive(false);
    auto* mainObject = sip::GameObject::Create("Main Camera", rig->transform());
    mainObject->SetTag(Tags::MainCamera);
    mainObject->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* main = mainObject->AddComponent<sip::Camera>();
    main->orthographicSize = kZoomIn;
    main->backgroundColor = {0.99f, 0.95f, 0.90f, 1.0f};
    // Exactly the complement of the effect camera's mask, so that no layer is drawn twice.
    main->cullingMask = sip::LayerMask{~sip::LayerMask::Of(PhysicsLayers::Effect).bits};

    auto* effectObject = sip::GameObject::Create("EffectCamera", rig->transform());
    effectObject->transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* effect = effectObject->AddComponent<sip::Camera>();
    effect->orthographicSize = kZoomIn;
    effect->depth = 1.0f;
    // Clearing here would wipe out the picture the main camera has drawn.
    effect->clearFlags = sip::CameraClearFlags::Nothing;
    effect->cullingMask = sip::LayerMask::Of(PhysicsLayers::Effect);

    auto* cameras = rig->AddComponent<game::CameraManager>();
    cameras->cameraMain = main;
    cameras->cameraEffect = effect;
    cameras->zoomInValue = kZoomIn;
    cameras->zoomOutValue = kZoomOut;
    rig->SetActive(true);

    auto* bg = sip::GameObject::Create("BackgroundController", &scene);
    bg->SetActive(false);
    auto* renderer = bg->AddComponent<sip::SpriteRenderer>();
    renderer->sortingOrder = kBackgroundOrder;
    auto* controller = bg->AddComponent<game::BackgroundController>();
    // The files count from 1 and the list from 0, so index 0 holds background_1.svg and index 3
    // holds background_4.svg.
    for (int i = 1; i <= kBackgroundCount; ++i)
        controller->listBackground.push_back(Art("backgrounds/background_" + std::to_string(i) + ".svg"));
    controller->spriteRenderer = renderer;
    // Fits the screen exactly at the close zoom; Stretch scales it with the zoom.
    auto* stretch = bg->AddComponent<game::AutoSpriteStretch>();
    stretch->KeepAspectRatio = false;
    // The zoom times this factor is 1 at size 10 and 1.5 at size 15, and it follows when kZoomIn
    // changes.
    stretch->scaleFactor = 1.0f / kZoomIn;
    bg->SetActive(true);
}

void AddCupSparkles(sip::GameObject& group) {
    // The target is a sibling of the particle object, not its child, so it keeps its place if the
    // emitter moves. It lies 6.5 below the emitter, at -2.5 against 4.
    auto* target = sip::GameObject::Create("CupSparklesTarget", group.transform());
    target->transform().SetLocalPosition({0.0f, -2.5f, 0.0f});
    auto* go = sip::GameObject::Create("CupSparkles", group.transform());
    go->SetActive(false);
    go->SetLayer(PhysicsLayers::Effect);
    go->transform().SetLocalPosition({0.0f, 4.0f, 0.0f});
    auto* fx = go->AddComponent<sip::ParticleSystem>();
    fx->sprite = sip::Sprite::Load("ui/icon_star.svg");
    fx->burstCount = 18;
    fx->minSize = 0.35f;
    fx->maxSize = 0.7f;
    auto* move = go->AddComponent<Utils::ParticleMove>();
    move->system = fx;
    move->target = target;
    move->delayMoveTime = 0.6f;
    // From here on the burst's visibility follows that of the group.
    go->SetActive(true);
}

}  // namespace content
