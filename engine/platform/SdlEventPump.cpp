/*
 * Passes SDL events first to the listeners and then to the current engine, which is told to quit,
 * pause or resume. Dispatch does the work for queued and hand-fed events alike.
 */
#include "engine/platform/SdlEventPump.h"

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"

namespace sip {

void SdlEventPump::BeginFrame() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Dispatch(e);
}

void SdlEventPump::Dispatch(const SDL_Event& e) {
    // Listeners come before the engine check, so they get events even when no engine is running.
    events_.Invoke(e);

    Engine* engine = Engine::Current();
    if (!engine) return;
    switch (e.type) {
        case SDL_QUIT:
            engine->RequestQuit();
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            engine->SetPaused(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            engine->SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            // A minimised desktop window pauses through this event, separately from the app
            // background events above.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine->SetPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine->SetPaused(false);
            break;
        default:
            break;
    }
}

}  // namespace sip
