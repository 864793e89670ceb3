#include "content/BuildList.h"

#include "engine/core/SceneManager.h"

namespace content {

void RegisterBuildList() {
    // Until the boot scenes exist the game starts in a scene that holds the saved state.
    sip::SceneManager::Register("Home", [](sip::Scene&) {});
}

}  // namespace content
