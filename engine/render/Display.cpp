/*
 * Opens the SDL window or memory surface the game draws on and maps points between window, output
 * and screen coordinates. Opening, resizing and fullscreen changes end in Refresh(), which
 * re-reads the sizes, refits the letterbox and then updates Screen. The conversions use those
 * stored sizes, so they are as fresh as the last Refresh(). The vertical flip between a top-left
 * and a bottom-left origin happens in ScreenToOutput() and OutputToScreen(), and the window
 * conversions build on these two.
 */
#include "engine/render/Display.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"

namespace sip {

// The smaller ratio wins, so both sides fit. A 1080x1920 screen in a 1920x1080 output gets
// min(1.78, 0.5625) = 0.5625, hence w = 607.5, h = 1080, x = floor(656.25) = 656 and y = 0. A side
// of zero or less gives the default box: scale 1 and no area.
Letterbox Letterbox::Fit(glm::ivec2 output, glm::ivec2 screen) {
    Letterbox box;
    if (screen.x <= 0 || screen.y <= 0 || output.x <= 0 || output.y <= 0) return box;
    box.scale = std::min(float(output.x) / float(screen.x), float(output.y) / float(screen.y));
    box.w = float(screen.x) * box.scale;
    box.h = float(screen.y) * box.scale;
    // Whole pixels, so the picture does not sit on half pixels and blur.
    box.x = std::floor((float(output.x) - box.w) * 0.5f);
    box.y = std::floor((float(output.y) - box.h) * 0.5f);
    return box;
}

// An early return destroys the partly built Display, and its destructor frees just what was made
// so far. The error text is composed before that, while SDL_GetError() still describes the failed
// call.
std::unique_ptr<Display> Display::Open(const DisplayOptions& options, std::string& error) {
    std::unique_ptr<Display> d(new Display());
    d->headless_ = options.headless;
    d->screen_ = {std::max(1, options.screenWidth), std::max(1, options.screenHeight)};
    if (options.headless) {
        // A software renderer on a plain surface needs no video driver at all.
        d->surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, d->screen_.x, d->screen_.y, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!d->surface_) {
            error = std::string("cannot create the offscreen surface: ") + SDL_GetError();
            return nullptr;
        }
        d->renderer_ = SDL_CreateSoftwareRenderer(d->surface_);
        if (!d->renderer_) {
            error = std::string("cannot create the offscreen renderer: ") + SDL_GetError();
            return nullptr;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a display: ") + SDL_GetError();
            return nullptr;
        }
        // Set only after the subsystem has started, so the destructor's quit balances exactly one
        // successful init.
        d->videoInitialised_ = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        d->windowedSize_ = {std::max(1, options.windowWidth), std::max(1, options.windowHeight)};
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        glm::ivec2 size = d->windowedSize_;
        SDL_Rect monitor;
        if (options.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            // Created as large as the monitor: a window manager makes it fullscreen, and where none
            // runs the window already covers the screen instead of staying small.
            if (SDL_GetDisplayBounds(0, &monitor) == 0) {
                x = monitor.x;
                y = monitor.y;
                size = {monitor.w, monitor.h};
            }
        }
        d->window_ = SDL_CreateWindow(options.title.c_str(), x, y, size.x, size.y, flags);
        if (!d->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        d->fullscreen_ = options.fullscreen;
        d->renderer_ =
            SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        // Where no accelerated renderer with render targets can be made, the software one is tried
        // before giving up.
        if (!d->renderer_) d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
        if (!d->renderer_) {
            error = std::string("cannot create a renderer: ") + SDL_GetError();
            return nullptr;
        }
    }
    // The blend mode belongs to the renderer, so SetScreenSize() has to set it again on each
    // replacement.
    SDL_SetRenderDrawBlendMode(d->renderer_, SDL_BLENDMODE_BLEND);
    d->Refresh();
    return d;
}

// The renderer goes before the window or surface it draws on, and the video subsystem goes last,
// once no window needs it.
Display::~Display() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t Display::windowId() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

void Display::SetScreenSize(int width, int height) {
    screen_ = {std::max(1, width), std::max(1, height)};
    if (headless_) {
        // The headless target always matches the screen.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, screen_.x, screen_.y, 32, SDL_PIXELFORMAT_ARGB8888);
        // The new surface and renderer both exist before the old pair is destroyed, so a failure
        // here leaves a renderer to draw with.
        SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer) {
            SDL_DestroyRenderer(renderer_);
            SDL_FreeSurface(surface_);
            surface_ = surface;
            renderer_ = renderer;
            ++rendererGeneration_;
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        } else if (surface) {
            SDL_FreeSurface(surface);
        }
    }
    Refresh();
}

void Display::Refresh() {
    if (headless_) {
        windowSize_ = outputSize_ = {surface_->w, surface_->h};
    } else {
        SDL_GetWindowSize(window_, &windowSize_.x, &windowSize_.y);
        // If the output size cannot be read, points and pixels are taken as equal, which makes the
        // density 1.
        if (SDL_GetRendererOutputSize(renderer_, &outputSize_.x, &outputSize_.y) != 0)
            outputSize_ = windowSize_;
    }
    density_ = windowSize_.x > 0 ? float(outputSize_.x) / float(windowSize_.x) : 1.0f;
    letterbox_ = Letterbox::Fit(outputSize_, screen_);
    UpdateScreen();
}

void Display::UpdateScreen() {
    // The Screen belongs to the running engine; a display opened before it is reported by the
    // RenderSystem that draws on it.
    if (!Engine::Current()) return;
    float dpi = Screen::dpi();
    if (window_) {
        float ddpi = 0.0f;
        // With 96 dots per inch, density 1 and letterbox scale 0.5, an inch covers 96 output
        // pixels, which are 192 screen pixels, so dpi becomes 192. If any reading fails, the value
        // Screen already has is kept.
        int index = SDL_GetWindowDisplayIndex(window_);
        // Physical dots per inch of the monitor, expressed in the game's screen pixels.
        if (index >= 0 && SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f &&
            letterbox_.scale > 0.0f)
            dpi = ddpi * density_ / letterbox_.scale;
    }
    // Refresh() runs often, so Screen is written only when a value really differs.
    if (Screen::width() != screen_.x || Screen::height() != screen_.y || Screen::dpi() != dpi)
        Screen::Set(screen_.x, screen_.y, dpi);
}

bool Display::HandleEvent(const SDL_Event& event) {
    // Key repeats are left out, so holding F11 down toggles once instead of flickering between the
    // two modes.
    if (event.type == SDL_KEYDOWN && event.key.windowID == windowId() && !event.key.repeat &&
        event.key.keysym.sym == SDLK_F11) {
        SetFullscreen(!fullscreen_);
        return true;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == windowId()) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                Refresh();
                return true;
            default:
                return false;
        }
    }
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        Refresh();
        return true;
    }
    return false;
}

void Display::CoverMonitor() {
    SDL_Rect monitor;
    const int index = SDL_GetWindowDisplayIndex(window_);
    // A failed lookup gives a negative index, which falls back to the first monitor; if its bounds
    // are unknown too, the window stays as it is.
    if (SDL_GetDisplayBounds(std::max(0, index), &monitor) != 0) return;
    SDL_SetWindowPosition(window_, monitor.x, monitor.y);
    SDL_SetWindowSize(window_, monitor.w, monitor.h);
}

bool Display::SetFullscreen(bool fullscreen) {
    // Returns false without a window, and true with nothing done when the mode is already the
    // wanted one.
    if (!window_ || fullscreen == fullscreen_) return window_ != nullptr;
    if (fullscreen) {
        // The size must be stored before CoverMonitor() enlarges the window, or leaving fullscreen
        // would bring back the monitor's size.
        SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
        CoverMonitor();
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    // The window takes its own size again only after fullscreen has ended. Its old position is not
    // remembered, so it is centred.
    if (!fullscreen) {
        SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    fullscreen_ = fullscreen;
    Refresh();
    return true;
}

// The top of the screen, y = height, lands on the top edge of the letterbox, and y = 0 on its
// bottom edge.
glm::vec2 Display::ScreenToOutput(glm::vec2 p) const {
    return {letterbox_.x + p.x * letterbox_.scale,
            letterbox_.y + (float(screen_.y) - p.y) * letterbox_.scale};
}

// With the box at (656, 0), scale 0.5625 and a screen 1920 high, output point (656, 1080) gives x
// = 0 and y = 1920 - 1080 / 0.5625 = 0, the bottom-left corner.
glm::vec2 Display::OutputToScreen(glm::vec2 p) const {
    float s = letterbox_.scale > 0.0f ? letterbox_.scale : 1.0f;
    return {(p.x - letterbox_.x) / s, float(screen_.y) - (p.y - letterbox_.y) / s};
}

glm::vec2 Display::WindowToScreen(glm::vec2 windowPoint) const {
    // Each axis has its own factor here, since density_ is worked out from the widths alone.
    float sx = windowSize_.x > 0 ? float(outputSize_.x) / float(windowSize_.x) : 1.0f;
    float sy = windowSize_.y > 0 ? float(outputSize_.y) / float(windowSize_.y) : 1.0f;
    return OutputToScreen({windowPoint.x * sx, windowPoint.y * sy});
}

glm::vec2 Display::ScreenToWindow(glm::vec2 screenPoint) const {
    glm::vec2 out = ScreenToOutput(screenPoint);
    float sx = outputSize_.x > 0 ? float(windowSize_.x) / float(outputSize_.x) : 1.0f;
    float sy = outputSize_.y > 0 ? float(windowSize_.y) / float(outputSize_.y) : 1.0f;
    return {out.x * sx, out.y * sy};
}

void Display::Present() {
    if (!headless_) SDL_RenderPresent(renderer_);
}

}  // namespace sip
