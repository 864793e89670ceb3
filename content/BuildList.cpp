/*
 * Gives the scene manager each scene's name and builder; the order of calls must match the index
 * constants in the header.
 */
#include "content/BuildList.h"

#include "content/scenes/BootScene.h"
#include "content/scenes/HomeScene.h"
#include "content/scenes/LoadingScene.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterBuildList() {
    sip::SceneManager::Register("Boot", BuildBootScene);
    sip::SceneManager::Register("Loading", BuildLoadingScene);
    sip::SceneManager::Register("Home", BuildHomeScene);
}

}  // namespace content
