/*
 * Start schedules LoadScene by name, so the name registered in the constructor must match the one
 * given to Invoke.
 */
#include "game/loading/Idle.h"

#include "engine/core/SceneManager.h"

namespace game {

Idle::Idle() {
    RegisterOperation("LoadScene", &Idle::LoadScene);
}

void Idle::Start() {
    Invoke("LoadScene", kDelaySeconds);
}

void Idle::LoadScene() {
    sip::SceneManager::LoadSceneAsync(1, sip::LoadSceneMode::Additive);
}

}  // namespace game
