#include "content/BuildList.h"

#include "content/scenes/HomeScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterBuildList() {
    // Until the boot scenes exist the game starts in the home scene.
    sip::SceneManager::Register("Home", BuildHomeScene);
}

}  // namespace content
