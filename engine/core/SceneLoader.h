#pragma once
#include <memory>
#include <vector>

#include "engine/core/SceneManager.h"

namespace sip {

class Engine;
class Scene;

// A load or unload that SceneManager asked for.
struct SceneRequest {
    int buildIndex;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    bool unload = false;
    int framesWaited = 0;
};

// Carries out scene loads and unloads in the order they were asked for: at a frame's end, or at
// once outside a frame when nothing defers them. A load builds the scene, then wakes it as one.
class SceneLoader {
  public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Queues the request; a plain load or an unload asked for while nothing defers runs at once.
    void Request(SceneRequest request);
    // Runs the queue up to the first asynchronous load that is not ready (it advances one step per
    // frame end and holds at 0.9 while its activation is not allowed).
    void Process();
    bool hasRequests() const { return !requests_.empty(); }
    // The first request can be carried out now, outside a frame.
    bool firstIsReady() const;
    // Unloads every scene; for the engine's teardown.
    void UnloadAll();

  private:
    // Never from inside a walk: a load that a woken scene asks for would replace that scene while
    // it wakes. Only Process calls these.
    void LoadNow(int buildIndex, LoadSceneMode mode);
    void UnloadNow(Scene& scene);

    Engine& engine_;
    std::vector<SceneRequest> requests_;
};

}  // namespace sip
