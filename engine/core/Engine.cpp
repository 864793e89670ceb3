/*
 * Drives the frame and decides when structural changes take effect. Frame advances the clocks,
 * then runs fixed steps, updates, delayed calls, routines and rendering, and carries out queued
 * destroys and scene requests last, when the walks over components are finished. Outside a frame,
 * RunDeferredWork does that job once the outermost DeferScope ends. Engines nest: a new one
 * becomes current and its destructor restores the one before it, so they must be destroyed in
 * reverse order of creation.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DeferScope.h"
#include "engine/core/ObjectCloner.h"

namespace sip {
namespace {

Engine* g_current = nullptr;
uint64_t g_nextSerial = 1;

}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    serial_ = g_nextSerial++;
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    tearingDown_ = true;
    routines_.StopAll();
    // Scenes go first, then objects kept across loads, then templates; every component hears
    // OnDisable and OnDestroy as in any other destruction.
    sceneLoader_.UnloadAll();
    // The list is read again on each pass because destroying a root changes it; the loop ends only
    // once DestroyNow has taken the last root out.
    for (Scene* s : {&tree_.persistent(), &tree_.templates()})
        while (!s->roots().empty()) lifecycle_.DestroyNow(*s->roots().back()->gameObject());
    tree_.Clear();
    systems_.clear();
    // Restored last: component destructors unregister through Engine::Current(), which must still
    // be this engine while the tree is cleared.
    g_current = previous_;
}

Engine* Engine::Current() {
    return g_current;
}

Engine& Engine::Get() {
    if (!g_current) {
        std::fputs("fatal: no engine is running\n", stderr);
        std::abort();
    }
    return *g_current;
}

// ---- frame loop -------------------------------------------------------------------------------

void Engine::Frame() {
    inFrame_ = true;
    double frameStart = clock_->Now();
    double dt = clock_->NextFrameSeconds();
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.unscaledTime = clock_->Now();
    // Capped before scaling: with a maximum of 0.1 and a time scale of 0.5, a 0.4 s frame advances
    // game time by 0.05 s, while the unscaled delta stays 0.4.
    double scaled = std::min<double>(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;

    for (auto& s : systems_) s->BeginFrame();
    // Runs ahead of the fixed steps so that waiting components get Start before their first
    // FixedUpdate.
    lifecycle_.RunStarts();

    // Fixed steps from the accumulator, at most maxFixedStepsPerFrame; the rest is dropped so a
    // slow frame cannot snowball.
    time_.fixedAccumulator += scaled;
    int steps = 0;
    const double fixed = time_.fixedDeltaTime;
    // A step of 0 or less would never drain the accumulator, so it disables fixed steps. The
    // tolerance keeps rounding from delaying a step that is due. With a step of 0.02, an
    // accumulated 0.05 gives two steps and carries 0.01 over.
    while (fixed > 0.0 && time_.fixedAccumulator + 1e-9 >= fixed) {
        if (steps == time_.maxFixedStepsPerFrame) {
            time_.fixedAccumulator = 0.0;
            break;
        }
        time_.fixedAccumulator -= fixed;
        time_.fixedTime += fixed;
        time_.inFixedStep = true;
        lifecycle_.ForEachActive([](Component& c) { c.FixedUpdate(); }, Component::kHookFixedUpdate);
        for (auto& s : systems_) s->FixedStep();
        time_.inFixedStep = false;
        routines_.RunFixedStep();
        ++steps;
    }

    // Components that appeared during the fixed steps get Start before their first Update.
    lifecycle_.RunStarts();
    lifecycle_.ForEachActive([](Component& c) { c.Update(); }, Component::kHookUpdate);
    delayedCalls_.Run(time_.time);
    routines_.RunFrame();
    for (auto& s : systems_) s->Update();
    lifecycle_.ForEachActive([](Component& c) { c.LateUpdate(); }, Component::kHookLateUpdate);
    for (auto& s : systems_) s->LateUpdate();
    for (auto& s : systems_) s->Render();
    routines_.RunEndOfFrame();

    lifecycle_.FlushDestroyed();
    sceneLoader_.Process();
    // Repeated because the scene work just done can queue destroys of its own.
    lifecycle_.FlushDestroyed();
    lifecycle_.Compact();
    for (auto& s : systems_) s->EndFrame();
    inFrame_ = false;

    // Measured from before the delta was taken, so the frame's own work counts towards its length.
    if (time_.targetFrameRate > 0) clock_->WaitForFrameEnd(frameStart, 1.0 / time_.targetFrameRate);
}

void Engine::RunDeferredWork() {
    // An asynchronous load that is not ready only moves on with frames; waiting for it here would
    // come back through the scope below without end.
    if (!lifecycle_.hasQueuedDestroys() && !sceneLoader_.firstIsReady()) return;
    // Held while the work runs, so what it asks for in turn joins the queues instead of nesting.
    DeferScope hold(*this);
    // Repeats until the queues are empty, since destroy hooks may queue more. When `hold` then
    // ends, this function is entered once more and returns at its first check.
    do {
        lifecycle_.FlushDestroyed();
        sceneLoader_.Process();
        lifecycle_.FlushDestroyed();
    } while (lifecycle_.hasQueuedDestroys() || sceneLoader_.firstIsReady());
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    DeferScope hold(*this);
    // Set before the hooks run, so they already read the new state.
    paused_ = paused;
    lifecycle_.ForEachActive([&](Component& c) { c.OnApplicationPause(paused); });
    for (auto& s : systems_) s->OnPause(paused);
    if (paused) prefs_.Flush();
}

void Engine::Quit() {
    if (quitDone_) return;
    // Set first, so a hook that calls Quit again returns at once. RequestQuit leaves this flag
    // alone, and a later Quit still does its work.
    quitDone_ = true;
    quitRequested_ = true;
    DeferScope hold(*this);
    lifecycle_.ForEachActive([](Component& c) { c.OnApplicationQuit(); });
    for (auto& s : systems_) s->OnQuit();
    prefs_.Flush();
}

// ---- objects ----------------------------------------------------------------------------------

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (object) lifecycle_.Destroy(*object, delaySeconds);
}

void Engine::Destroy(Component* component) {
    if (component) lifecycle_.Destroy(*component);
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object) lifecycle_.DestroyNow(*object);
}

void Engine::DestroyImmediate(Component* component) {
    if (component) lifecycle_.DestroyNow(*component);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    // Passes on the original's own position and rotation, so the copy appears where the original
    // stands, whatever its parent.
    return Instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

GameObject* Engine::Instantiate(const GameObject& original, glm::vec3 position, float rotation,
                                Transform* parent) {
    return ObjectCloner(*this).Instantiate(original, position, rotation, parent);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Scenes hold whole trees, so naming a child keeps its root and everything under that root.
    GameObject* root = object->transform().root()->gameObject();
    if (root->scene() == &tree_.persistent()) return;
    tree_.MoveToScene(*root, tree_.persistent());
    // Comes after the move, so the lifecycle looks at the tree in its new scene.
    lifecycle_.RefreshHierarchies({Handle<GameObject>(root)});
}

}  // namespace sip
