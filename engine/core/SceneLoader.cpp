/*
 * Works through a queue of scene loads and unloads from the front, stopping at the first load that
 * may not finish yet. Request adds to the queue and Process empties it, so work asked for by a
 * scene that is being built or woken waits behind the current one. An AsyncOperation shared with
 * the caller carries the state between calls: progress 0.9 means ready to build.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/DeferScope.h"
#include "engine/core/Engine.h"
#include "engine/core/StartupTrace.h"

namespace sip {

void SceneLoader::Request(SceneRequest request) {
    if (!request.op) request.op = std::make_shared<AsyncOperation>();
    // Read before the move below empties request.op. Plain loads arrive with progress at 0.9;
    // asynchronous ones start at 0 and so stay queued.
    bool immediate = request.unload || request.op->progress >= 0.9f;
    requests_.push_back(std::move(request));
    if (!engine_.deferring() && immediate) {
        DeferScope run(engine_);  // its end carries the request out
    }
}

bool SceneLoader::firstIsReady() const {
    if (requests_.empty()) return false;
    const SceneRequest& r = requests_.front();
    return r.unload || (r.op->progress >= 0.9f && r.op->allowSceneActivation);
}

void SceneLoader::Process() {
    if (engine_.tearingDown()) {
        // The operations of dropped requests keep isDone false.
        requests_.clear();
        return;
    }
    DeferScope hold(engine_);
    // In order; an async load that is held back keeps the ones behind it waiting too.
    while (!requests_.empty()) {
        SceneRequest r = requests_.front();  // a load may queue more requests behind it
        auto op = r.op;
        if (r.unload) {
            for (auto& s : engine_.tree().scenes())
                if (s->buildIndex() == r.buildIndex) {
                    UnloadNow(*s);
                    // The walk must end here, since UnloadNow changes the list being walked.
                    break;
                }
        } else {
            if (op->progress < 0.9f) {
                if (!engine_.inFrame()) return;  // async loads advance with frames only
                if (SceneManager::WaitsForContent(r.buildIndex)) return;
                // From 0 this gives 0.45, then 0.9, one step per call, so the third call is the
                // earliest that builds the scene.
                op->progress = std::min(0.9f, op->progress + 0.45f);
                requests_.front().framesWaited++;
                return;
            }
            op->progress = 0.9f;
            if (!op->allowSceneActivation) return;
            LoadNow(r.buildIndex, r.mode);
        }
        op->progress = 1.0f;
        op->isDone = true;
        // New requests go to the back, so the front is still the one just done.
        requests_.erase(requests_.begin());
    }
}

void SceneLoader::UnloadAll() {
    auto& scenes = engine_.tree().scenes();
    while (!scenes.empty()) UnloadNow(*scenes.back());
}

void SceneLoader::LoadNow(int buildIndex, LoadSceneMode mode) {
    StartupTrace::Scope timed(StartupTrace::Part::Scenes);  // the scene's Awake and OnEnable too
    DeferScope hold(engine_);
    ObjectTree& tree = engine_.tree();
    if (mode == LoadSceneMode::Single) UnloadAll();
    SceneManager::Builder builder = SceneManager::BuilderAt(buildIndex);
    Scene& scene = tree.AddScene(SceneManager::NameAt(buildIndex), buildIndex);
    Scene* previousActive = tree.active();
    tree.SetActive(&scene);
    if (builder) builder(scene);
    if (mode == LoadSceneMode::Additive && previousActive) tree.SetActive(previousActive);
    // Wake the whole scene once it is built, in hierarchy order.
    scene.live_ = true;
    // A list of its own, since waking code may add or remove roots.
    std::vector<Handle<GameObject>> roots;
    for (Transform* t : scene.roots()) roots.emplace_back(t->gameObject());
    engine_.lifecycle().RefreshHierarchies(roots);
}

void SceneLoader::UnloadNow(Scene& scene) {
    DeferScope hold(engine_);
    while (!scene.roots().empty()) engine_.lifecycle().DestroyNow(*scene.roots().back()->gameObject());
    engine_.tree().RemoveScene(scene);
}

}  // namespace sip
