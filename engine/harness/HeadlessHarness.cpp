/*
 * Drives an engine on a simulated clock from code. The constructor adds the systems and opens the
 * preferences, Boot() registers and loads a scene, and StepSeconds() runs frames between the
 * touches.
 */
#include "engine/harness/HeadlessHarness.h"

#include "engine/platform/Screen.h"
#include "engine/timer/TimerSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UISystem.h"

namespace sip {

HeadlessHarness::HeadlessHarness(const std::string& dataDir) {
    engine_ = std::make_unique<Engine>(std::make_unique<SimulatedClock>());
    input_ = &engine_->AddSystem<InputSystem>();
    engine_->AddSystem<TweenManager>();
    engine_->AddSystem<TimerSystem>();
    engine_->AddSystem<UISystem>();
    // An empty folder name gives an empty path instead of "/prefs.json" at the root.
    engine_->prefs().Open(dataDir.empty() ? std::string() : dataDir + "/prefs.json");
}

HeadlessHarness::~HeadlessHarness() {
    engine_.reset();
}

Scene* HeadlessHarness::Boot(const std::string& sceneName, SceneManager::Builder builder) {
    int index = SceneManager::Register(sceneName, std::move(builder));
    SceneManager::LoadScene(index);  // outside a frame: at once, with what its wake asked for
    return SceneManager::GetActiveScene();
}

void HeadlessHarness::StepSeconds(double seconds) {
    // The small margin absorbs rounding, so a clock a hair short of the end causes no extra frame.
    // With frames of 0.02 s, 0.1 s would take five.
    double end = engine_->clock().Now() + seconds - 1e-9;
    while (engine_->clock().Now() < end) engine_->Frame();
}

void HeadlessHarness::TouchDown(int finger, float x, float y) {
    // y is flipped against the screen height: at height 800, 100 is passed on as 700.
    input_->FingerDown(finger, {x, static_cast<float>(Screen::height()) - y});
}
void HeadlessHarness::TouchMove(int finger, float x, float y) {
    input_->FingerMove(finger, {x, static_cast<float>(Screen::height()) - y});
}
void HeadlessHarness::TouchUp(int finger) {
    input_->FingerUp(finger);
}

}  // namespace sip
