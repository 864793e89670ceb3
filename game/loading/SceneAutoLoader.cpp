/*
 * Waits briefly, then either unloads an already loaded "Main" or starts loading it and runs three
 * things side by side: the bar's tween, the caption loop and the activation gate. The gate alone
 * decides when the new scene may start; the bar follows its own clock and does not show the load's
 * real progress.
 */
#include "game/loading/SceneAutoLoader.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/timer/Timers.h"
#include "engine/tween/Tweens.h"
#include "game/loading/SceneIndexes.h"

namespace game {

void SceneAutoLoader::Start() {
    timer_ = sip::Timers::Once(
        kStartDelaySeconds, [this] { Begin(); }, this);
}

void SceneAutoLoader::OnDestroy() {
    sip::Tweens::KillAll();
}

void SceneAutoLoader::Begin() {
    const std::string main = SceneIndexName(SceneIndexes::Main);
    for (const std::string& name : sip::SceneManager::LoadedSceneNames())
        if (name == main) isLoaded = true;
    if (isLoaded) {
        sip::SceneManager::UnloadSceneAsync(main);
        return;
    }
    auto load = sip::SceneManager::LoadSceneAsync(main, sip::LoadSceneMode::Single);
    isLoaded = true;
    AnimateBar();
    StartCoroutine(IELoadingCaption());
    // The coroutine takes over the shared pointer, which keeps the operation alive after Begin
    // returns.
    StartCoroutine(IEActivation(std::move(load)));
}

void SceneAutoLoader::AnimateBar() {
    // The tween's callbacks go through a handle rather than a bare pointer, so a call after the
    // component is gone does nothing.
    sip::Handle<SceneAutoLoader> self(this);
    auto current = [self] {
        SceneAutoLoader* me = self.get();
        sip::Image* bar = me ? me->loadingBar.get() : nullptr;
        return bar ? bar->fillAmount() : 0.0f;
    };
    auto show = [self](float value) {
        SceneAutoLoader* me = self.get();
        if (!me) return;
        if (sip::Image* bar = me->loadingBar.get()) bar->SetFillAmount(value);
        // The cast cuts off the fraction: 0.456 shows as 45%, and the end value 0.99 as 99%.
        if (sip::Text* text = me->textPercentage.get())
            text->text = std::to_string(static_cast<int>(static_cast<double>(value) * 100.0)) + "%";
    };
    sip::Tweens::Float(current, show, kBarEnd, loadingDuration, this).WithCurve(loadingCurve).InRealTime();
}

sip::Routine SceneAutoLoader::IELoadingCaption() {
    static constexpr const char* kCaptions[] = {"Loading", "Loading.", "Loading..", "Loading..."};
    // The index runs 0, 1, 2, 3 and back to 0, so the full cycle takes two seconds. The loop has
    // no end of its own.
    for (int i = 0;; i = (i + 1) % 4) {
        if (sip::Text* text = textLoading.get()) text->text = kCaptions[i];
        co_await sip::Wait::GameSeconds(kCaptionSeconds);
    }
}

sip::Routine SceneAutoLoader::IEActivation(std::shared_ptr<sip::AsyncOperation> load) {
    // Activation is held back first, or a quick load would replace this scene before the bar had
    // run.
    load->allowSceneActivation = false;
    float elapsed = 0.0f;
    while (!load->isDone) {
        // Both conditions are needed: a load that is ready after 0.5 seconds still waits until
        // more than `loadingDuration` has passed, and a slow one is let through as soon as it
        // reaches 0.9.
        if (load->progress >= 0.9f && elapsed > loadingDuration) load->allowSceneActivation = true;
        elapsed += sip::Time::deltaTime();
        co_await sip::Wait::NextFrame();
    }
}

}  // namespace game
