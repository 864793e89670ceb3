/*
 * Turns static calls into requests for the running engine's scene loader and answers questions
 * about its loaded scenes. The build list gives each scene an index; names are looked up there
 * first, and the loading code works with the index from then on. Loads and unloads meet in one
 * helper that checks the index and hands back an AsyncOperation, which the loader updates as it
 * goes.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PerRun.h"

namespace sip {
namespace {

struct BuildEntry {
    std::string name;
    SceneManager::Builder builder;
    SceneContent content = SceneContent::All;
};

// The page's, not a run's: the content arrives once however many runs there are.
bool g_contentPending = false;

struct BuildListState {
    std::vector<BuildEntry> entries;
};

// Registered per engine: a new engine starts with an empty build list.
std::vector<BuildEntry>& BuildList() {
    return PerRun<BuildListState>().entries;
}

}  // namespace

// A name registered twice keeps its first index and takes the new builder and content: after A and
// B, registering A again returns 0 and the list still holds two.
int SceneManager::Register(std::string name, Builder builder, SceneContent content) {
    for (size_t i = 0; i < BuildList().size(); ++i)
        if (BuildList()[i].name == name) {
            BuildList()[i].builder = std::move(builder);
            BuildList()[i].content = content;
            return static_cast<int>(i);
        }
    BuildList().push_back({std::move(name), std::move(builder), content});
    return static_cast<int>(BuildList().size()) - 1;
}

// Changing the flag starts nothing by itself; a load held back by it tests it again when the
// loader next runs within a frame.
void SceneManager::SetContentPending(bool pending) {
    g_contentPending = pending;
}

bool SceneManager::contentPending() {
    return g_contentPending;
}

bool SceneManager::WaitsForContent(int buildIndex) {
    if (!g_contentPending || buildIndex < 0 || buildIndex >= buildListCount()) return false;
    return BuildList()[size_t(buildIndex)].content == SceneContent::All;
}

void SceneManager::ClearBuildList() {
    BuildList().clear();
}

int SceneManager::BuildIndexOf(const std::string& name) {
    for (size_t i = 0; i < BuildList().size(); ++i)
        if (BuildList()[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneManager::buildListCount() {
    return static_cast<int>(BuildList().size());
}

namespace {

// A plain load or an unload completes at the end of this frame; an asynchronous load takes frames.
std::shared_ptr<AsyncOperation> Request(int index, LoadSceneMode mode, bool unload, bool immediate) {
    auto op = std::make_shared<AsyncOperation>();
    // The loader takes 0.9 as ready, so this skips the climb that an asynchronous load makes from
    // 0.
    if (immediate) op->progress = 0.9f;
    if (index < 0 || index >= SceneManager::buildListCount()) {
        Log::Error("Scene with build index " + std::to_string(index) + " is not in the build list.");
        // Finished at once, so a caller polling isDone does not wait for ever.
        op->isDone = true;
        op->progress = 1.0f;
        return op;
    }
    Engine::Get().sceneLoader().Request({index, mode, op, unload, 0});
    return op;
}

int IndexOrLog(const std::string& name) {
    int i = SceneManager::BuildIndexOf(name);
    if (i < 0)
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build list.");
    return i;
}

}  // namespace

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    int i = IndexOrLog(name);
    if (i >= 0) LoadScene(i, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Request(buildIndex, mode, false, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    // An unknown name goes on as -1, so the caller still gets an operation, already done, and not
    // null.
    return LoadSceneAsync(IndexOrLog(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Request(buildIndex, mode, false, false);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(IndexOrLog(name));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    // The mode is a filler; the loader does not read it for an unload.
    return Request(buildIndex, LoadSceneMode::Additive, true, true);
}

Scene* SceneManager::GetActiveScene() {
    return Engine::Get().activeScene();
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // A scene turns live only after its builder returns, so this refuses one still being built.
    if (!scene || !scene->live()) return false;
    Engine::Get().SetActiveScene(scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (Scene* s : Engine::Get().LoadedScenes())
        if (s->name() == name && s->buildIndex() >= 0) return s;
    return nullptr;
}

int SceneManager::sceneCount() {
    // The last loaded scene is left out here and in GetSceneAt: with three loaded the count is 2,
    // indices 0 and 1 are valid and 2 gives null.
    return static_cast<int>(Engine::Get().LoadedScenes().size()) - 1;
}

Scene* SceneManager::GetSceneAt(int index) {
    auto scenes = Engine::Get().LoadedScenes();
    return index >= 0 && index + 1 < static_cast<int>(scenes.size()) ? scenes[index] : nullptr;
}

std::vector<std::string> SceneManager::LoadedSceneNames() {
    std::vector<std::string> names;
    for (Scene* s : Engine::Get().LoadedScenes())
        if (s->buildIndex() >= 0) names.push_back(s->name());
    return names;
}

SceneManager::Builder SceneManager::BuilderAt(int buildIndex) {
    // Throws std::out_of_range on a bad index. The builder is returned as a copy, so it stays
    // intact if the list changes while it runs.
    return BuildList().at(buildIndex).builder;
}

std::string SceneManager::NameAt(int buildIndex) {
    return BuildList().at(buildIndex).name;
}

}  // namespace sip
