/*
 * Translates SDL events into InputSystem reports, converting positions to bottom-left screen
 * pixels. The left and right mouse buttons also act as fingers 0 and 1, sharing one id space with
 * real touches; touchIds_ and mouseFinger_ record who holds which id from press to lift. Without a
 * current InputSystem events are dropped.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL2/SDL.h>

#include <set>

#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"

namespace sip {

SdlInputBackend::SdlInputBackend() {
    // SDL's y grows downwards: on a screen 1920 high, y 100 becomes 1820.
    toScreen_ = [](glm::vec2 p) { return glm::vec2(p.x, float(Screen::height()) - p.y); };
    windowSize_ = [](Uint32 windowId) {
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
            int width = 0, height = 0;
            SDL_GetWindowSize(w, &width, &height);
            return glm::vec2(float(width), float(height));
        }
        // An event whose window id SDL does not know is measured against the whole screen.
        return glm::vec2(float(Screen::width()), float(Screen::height()));
    };
}

// Gives the lowest id held by neither a touch nor a mouse button: with 0 and 2 in use, the next
// finger gets 1.
int SdlInputBackend::FreeTouchId() const {
    std::set<int> taken;
    for (auto& [sdl, id] : touchIds_) taken.insert(id);
    for (int b = 0; b < 2; ++b)
        if (mouseFinger_[b]) taken.insert(b);
    int id = 0;
    while (taken.count(id)) ++id;
    return id;
}

void SdlInputBackend::HandleEvent(const SDL_Event& e) {
    InputSystem* in = InputSystem::Current();
    if (!in) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can synthesize mouse events from touches; the finger events already cover those,
            // so taking both would count one press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button < 0) return;
            glm::vec2 p = toScreen_({float(e.button.x), float(e.button.y)});
            in->PointerMove(p);
            in->PointerButton(button, down);
            // The middle button has no finger of its own.
            if (button > 1) return;
            bool touchHolds = false;
            // If a real touch already has this id, the mouse reports its button but no finger, so
            // two sources never drive one finger.
            for (auto& [sdl, id] : touchIds_) touchHolds |= id == button;
            if (down && !mouseFinger_[button] && !touchHolds) {
                mouseFinger_[button] = true;
                in->FingerDown(button, p);
            } else if (!down && mouseFinger_[button]) {
                mouseFinger_[button] = false;
                // FingerUp carries no position, so the final one is sent just before it.
                in->FingerMove(button, p);
                in->FingerUp(button);
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            glm::vec2 p = toScreen_({float(e.motion.x), float(e.motion.y)});
            in->PointerMove(p);
            for (int b = 0; b < 2; ++b)
                if (mouseFinger_[b]) in->FingerMove(b, p);
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // Undoes the system's reversed scrolling, keeping the sign of a notch the same under
            // either setting.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            in->Wheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            glm::vec2 size = windowSize_(e.tfinger.windowID);
            // SDL gives touch positions as fractions of the window, so they are scaled up before
            // the flip.
            glm::vec2 p = toScreen_({e.tfinger.x * size.x, e.tfinger.y * size.y});
            auto it = touchIds_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it != touchIds_.end()) return;
                int id = FreeTouchId();
                touchIds_[e.tfinger.fingerId] = id;
                in->FingerDown(id, p);
            } else if (it != touchIds_.end()) {
                // Motion and lift both update the position first; the id is released only after
                // the lift is queued.
                in->FingerMove(it->second, p);
                if (e.type == SDL_FINGERUP) {
                    in->FingerUp(it->second);
                    touchIds_.erase(it);
                }
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is not a new press.
            if (e.key.repeat) return;
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            if (!name || !*name) return;
            if (e.type == SDL_KEYDOWN)
                in->KeyDown(name);
            else
                in->KeyUp(name);
            return;
        }
        case SDL_WINDOWEVENT:
            // Keys released while another window has the focus never report their release here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // KeyUp only queues, so these keys still read as held until the next BeginFrame.
                for (const std::string& k : std::set<std::string>(in->heldKeys())) in->KeyUp(k);
            }
            return;
        default:
            return;
    }
}

}  // namespace sip
