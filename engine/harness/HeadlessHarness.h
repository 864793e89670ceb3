#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace sip {

// A whole engine on the simulated clock (1/120 s per frame) for tests: boots scenes, steps frames,
// injects input and reads objects and logs. One harness at a time.
class HeadlessHarness {
  public:
    // `dataDir` empty keeps the preference store in memory.
    explicit HeadlessHarness(const std::string& dataDir = "");
    ~HeadlessHarness();

    Engine& engine() { return *engine_; }
    InputSystem& input() { return *input_; }
    LogCapture& log() { return log_; }

    // Registers the scene in the build list and loads it (single); returns the active scene after
    // the load and whatever the new scene's wake asked for.
    Scene* Boot(const std::string& sceneName, SceneManager::Builder builder);
    void Step(int frames = 1) { engine_->RunFrames(frames); }
    // Steps until `seconds` of real time have passed.
    void StepSeconds(double seconds);

    GameObject* Find(const std::string& pathSuffix, bool includeInactive = false) const {
        return engine_->FindByPath(pathSuffix, includeInactive);
    }

    // Screen pixels, origin at the top left (as scripts give them).
    void TouchDown(int finger, float x, float y);
    void TouchMove(int finger, float x, float y);
    void TouchUp(int finger);

  private:
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
    InputSystem* input_ = nullptr;
};

}  // namespace sip
