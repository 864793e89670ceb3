/*
 * Runs the loading screen as one coroutine whose waits are matched to the bar's animations. The
 * waits before the iris add up to 5.45 seconds on a first launch and 7.45 on later ones, and
 * longer if the home scene is not ready by then. The boot and loading scenes are unloaded only
 * from the iris's callback, after the home scene has become the active one.
 */
#include "game/loading/Loading.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/ads/AdsManager.h"
#include "game/loading/TransitionUI.h"

namespace game {
namespace {

constexpr int kBootScene = 0;
constexpr int kLoadingScene = 1;
constexpr int kHomeScene = 2;

void Fill(sip::Handle<sip::Image>& bar, float to, float seconds) {
    if (sip::Image* image = bar.get()) image->AnimateFill(to, seconds);
}

}  // namespace

void Loading::Start() {
    startTime_ = sip::Time::time();
    StartCoroutine(IELoading());
}

sip::Routine Loading::IELoading() {
    using sip::Wait::GameSeconds;
    if (sip::Image* bar = fillbar.get()) {
        if (sip::Transform* frame = bar->transform().parent()) {
            // The pop-in takes 0.2 seconds and so fits inside the 0.25 second wait that follows.
            frame->SetLocalScale(glm::vec3(0.0f));
            sip::Tweens::ScaleTo(*frame, 1.0f, 0.2f).WithEasing(sip::Easing::OutBack);
        }
    }
    co_await GameSeconds(0.25);

    if (sip::Image* bar = fillbar.get()) bar->SetFillAmount(0.0f);
    Fill(fillbar, 0.1f, 0.5f);
    co_await GameSeconds(0.5);
    // The bar has reached a tenth by now and rests there for another half second.
    co_await GameSeconds(0.5);

    AdsManager* ads = AdsManager::Instance();
    if (ads) ads->Init();
    // The first launch ever fills faster.
    const bool firstLaunch = !ads || ads->OpenGameCount() == 0;
    const float toSeventy = firstLaunch ? 1.0f : 2.0f;
    const float finalFill = firstLaunch ? 2.0f : 3.0f;
    Fill(fillbar, 0.7f, toSeventy);
    co_await GameSeconds(toSeventy);

    // Loading additively keeps this scene, and with it the bar and this coroutine, alive while the
    // home scene comes in.
    auto home = sip::SceneManager::LoadSceneAsync(kHomeScene, sip::LoadSceneMode::Additive);
    Fill(fillbar, 1.0f, finalFill);
    co_await GameSeconds(finalFill);
    co_await GameSeconds(0.5);

    while (!home->isDone) co_await sip::Wait::EndOfFrame();
    // What the home scene makes from now on belongs to it, not to the scenes about to go.
    for (int i = 0; i < sip::SceneManager::sceneCount(); ++i)
        if (sip::Scene* scene = sip::SceneManager::GetSceneAt(i); scene->buildIndex() == kHomeScene)
            sip::SceneManager::SetActiveScene(scene);
    co_await GameSeconds(0.5);

    // Looked up again, because several seconds of waiting have passed since the pointer was taken.
    if ((ads = AdsManager::Instance())) ads->ShowAOA(nullptr, false);
    co_await GameSeconds(0.2);

    if (TransitionUI* iris = TransitionUI::Instance()) {
        // The callback captures nothing, so it does not depend on this component, whose scene it
        // may be unloading. It starts the opening itself, which Show allows for when it sets its
        // final state.
        iris->Show([] {
            sip::SceneManager::UnloadSceneAsync(kBootScene);
            sip::SceneManager::UnloadSceneAsync(kLoadingScene);
            if (TransitionUI* t = TransitionUI::Instance()) t->Hide([] {});
        });
    }
}

}  // namespace game
