#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sip {

class Scene;

enum class LoadSceneMode { Single, Additive };

// What a scene needs of the content: all of it, or only the part that comes first where the rest
// streams in after the start (the browser's page: texts, fonts and sounds first, the pictures and
// the music while the first scenes run).
enum class SceneContent { All, FirstPart };

// The progress of an asynchronous scene load. Progress climbs to 0.9 and stays there while
// allowSceneActivation is false; once allowed, the scene is built and activated on the next frame
// end, progress becomes 1 and isDone true.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// The build list and the scene operations. Scenes are made by registered builder functions that
// create the scene's objects; their components are woken once the builder returns.
class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    // Appends to the build list; the index is the order of registration.
    static int Register(std::string name, Builder builder, SceneContent content = SceneContent::All);
    static void ClearBuildList();
    static int BuildIndexOf(const std::string& name);  // -1 when unknown
    static int buildListCount();
    // The builder and name of a build-list entry (the index must be valid); for the scene loader.
    static Builder BuilderAt(int buildIndex);
    static std::string NameAt(int buildIndex);

    // Whether content is still on its way (set by the platform that streams it; never on the
    // desktop). An asynchronous load of a scene that needs all of it waits before it begins while
    // it is, so no scene is built over pictures that are not there yet; plain loads never wait.
    static void SetContentPending(bool pending);
    static bool contentPending();
    static bool WaitsForContent(int buildIndex);

    // Loads at the end of the current frame; outside a frame at once, unless the engine is waking,
    // tearing down or delivering (a DeferScope lives): then as soon as that ends.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static std::vector<std::string> LoadedSceneNames();
};

}  // namespace sip
