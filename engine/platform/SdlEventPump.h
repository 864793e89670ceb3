#pragma once
#include <SDL2/SDL_events.h>

#include <functional>

#include "engine/core/EngineSystem.h"
#include "engine/core/Signal.h"

namespace sip {

// Drains SDL's event queue at the start of each frame and hands every event to the listeners
// (input, display, controllers), in the order they registered. Added before InputSystem, so what
// arrived this frame is part of this frame. A window close or an interrupt asks the engine to quit;
// minimising the window (or the OS sending the app to the background) pauses it.
class SdlEventPump final : public EngineSystem {
  public:
    using Listener = std::function<void(const SDL_Event&)>;
    Connection AddListener(Listener listener) { return events_.AddListener(std::move(listener)); }

    void BeginFrame() override;
    // Hands one event to the listeners and the engine, as if it came from the queue.
    void Dispatch(const SDL_Event& event);

  private:
    Signal<const SDL_Event&> events_;
};

}  // namespace sip
