#include "content/BuildList.h"

#include "content/scenes/BootScene.h"
#include "content/scenes/HomeScene.h"
#include "content/scenes/LoadingScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterBuildList() {
    // The boot and loading screens draw only colours and text: they need no picture.
    sip::SceneManager::Register("Boot", BuildBootScene, sip::SceneContent::FirstPart);
    sip::SceneManager::Register("Loading", BuildLoadingScene, sip::SceneContent::FirstPart);
    sip::SceneManager::Register("Home", BuildHomeScene);
}

}  // namespace content
