#pragma once
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <vector>

namespace sip {

// The game controllers connected right now, opened as SDL reports them. Haptics rumble them and
// the acceleration may come from their motion sensor. Needs SDL's game-controller subsystem;
// without it the list stays empty. One list per engine; the controllers close with it.
class GameControllers {
  public:
    static GameControllers& Get();
    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Opens every controller already connected (call once SDL is up).
    void OpenAll();
    void CloseAll();
    // Device added / removed events.
    void HandleEvent(const SDL_Event& event);

    const std::vector<SDL_GameController*>& controllers() const { return controllers_; }
    // The first controller that can rumble, or null.
    SDL_GameController* FirstWithRumble() const;
    // The first controller with an accelerometer, its sensor switched on; or null.
    SDL_GameController* FirstWithAccelerometer();

  private:
    void Open(int deviceIndex);
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace sip
