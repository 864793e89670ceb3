#pragma once

namespace game {

// The two scenes of the self-contained loader; the name of `Main` is the scene it loads.
enum class SceneIndexes { Preload = 0, Main = 1 };

inline const char* SceneIndexName(SceneIndexes index) {
    return index == SceneIndexes::Main ? "Main" : "Preload";
}

}  // namespace game
