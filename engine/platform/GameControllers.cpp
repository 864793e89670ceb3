/*
 * Keeps a list of open SDL controller handles in step with what is plugged in. OpenAll covers the
 * devices already present and HandleEvent the later changes; both add through Open, which skips
 * duplicates. The list owns its handles: each is closed on removal, in CloseAll or by the
 * destructor.
 */
#include "engine/platform/GameControllers.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/PerRun.h"

namespace sip {

GameControllers& GameControllers::Get() {
    return PerRun<GameControllers>();
}

GameControllers::~GameControllers() {
    CloseAll();
}

void GameControllers::OpenAll() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

void GameControllers::CloseAll() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    // Emptying the list keeps a second CloseAll, such as the destructor's, from closing a handle
    // twice.
    controllers_.clear();
}

void GameControllers::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as devices come and go, but the instance id stays with a connected
    // device. Comparing ids stops a controller found by OpenAll from being opened again by its
    // added event.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers_.push_back(c);
}

void GameControllers::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // SDL puts a device index in which for an added event, but an instance id for a removed
        // one, so the two branches cannot share a lookup.
        Open(e.cdevice.which);
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it = std::find_if(controllers_.begin(), controllers_.end(), [&](SDL_GameController* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which;
        });
        if (it != controllers_.end()) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
        }
    }
}

SDL_GameController* GameControllers::FirstWithRumble() const {
    for (SDL_GameController* c : controllers_)
        if (SDL_GameControllerHasRumble(c)) return c;
    return nullptr;
}

SDL_GameController* GameControllers::FirstWithAccelerometer() {
    for (SDL_GameController* c : controllers_) {
        if (!SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL)) continue;
        // SDL leaves controller sensors off until asked, so the first call switches this one on
        // and later calls find it running.
        if (!SDL_GameControllerIsSensorEnabled(c, SDL_SENSOR_ACCEL))
            SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE);
        return c;
    }
    return nullptr;
}

}  // namespace sip
