#pragma once
#include <SDL2/SDL_events.h>

#include <functional>
#include <glm/vec2.hpp>
#include <map>

namespace sip {

// Turns SDL's mouse, touch and keyboard events into the InputSystem's raw reports. The left mouse
// button is finger 0 and the right one finger 1 (so two taps can be held on desktop); both also
// press their mouse button. Touch fingers get the smallest free ids 0, 1, 2... while they are
// down. Mouse events that SDL synthesises from touches are dropped, so a tap counts once.
class SdlInputBackend {
  public:
    // Window coordinates to screen pixels (origin bottom left). The default flips y over the screen
    // height; the display sets its letterbox mapping.
    using WindowToScreen = std::function<glm::vec2(glm::vec2 windowPoint)>;
    // The size of a window in window coordinates, for touch positions (SDL gives them 0..1).
    using WindowSize = std::function<glm::vec2(Uint32 windowId)>;

    SdlInputBackend();
    void SetWindowToScreen(WindowToScreen map) { toScreen_ = std::move(map); }
    void SetWindowSize(WindowSize size) { windowSize_ = std::move(size); }

    void HandleEvent(const SDL_Event& event);

    // Touch fingers currently mapped (SDL finger id -> our id).
    const std::map<SDL_FingerID, int>& touchIds() const { return touchIds_; }

  private:
    int FreeTouchId() const;

    WindowToScreen toScreen_;
    WindowSize windowSize_;
    std::map<SDL_FingerID, int> touchIds_;
    bool mouseFinger_[2] = {false, false};
};

}  // namespace sip
