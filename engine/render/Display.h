#pragma once
#include <SDL2/SDL.h>

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace sip {

struct DisplayOptions {
    // No window and no display server: a software renderer draws into a memory surface of the
    // screen's size. Captures and pixel checks work the same.
    bool headless = false;
    // Window size in window coordinates (points); portrait by default.
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    // The game's screen in pixels (what Screen reports, what input and UI use).
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string title = "Sip Studio";
};

// Where the game's screen lands inside the output: an offset and a uniform scale (output pixels per
// screen pixel), centred with bars on the two sides that do not fit.
struct Letterbox {
    float x = 0.0f, y = 0.0f;  // top-left corner, output pixels
    float w = 0.0f, h = 0.0f;  // size, output pixels
    float scale = 1.0f;        // output pixels per screen pixel

    static Letterbox Fit(glm::ivec2 output, glm::ivec2 screen);
};

// The drawing surface: an SDL window with a renderer, or the headless memory target. The game's
// screen (default 1080x1920) is letterboxed into it keeping its aspect ratio, and Screen is kept
// at the screen's size. Coordinates:
//  - window: SDL mouse coordinates, points, origin top-left (differ from pixels on high DPI);
//  - output: renderer pixels, origin top-left;
//  - screen: the game's pixels, origin bottom-left (what Input, Camera and the UI use).
class Display {
  public:
    // nullptr and `error` set when the window or renderer cannot be made (no display server...).
    static std::unique_ptr<Display> Open(const DisplayOptions& options, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool headless() const { return headless_; }
    SDL_Window* window() const { return window_; }  // null when headless
    uint32_t windowId() const;
    SDL_Renderer* renderer() const { return renderer_; }
    // Changes whenever the renderer is replaced (headless screen resize): textures made on an
    // older renderer are gone and must be made again.
    uint32_t rendererGeneration() const { return rendererGeneration_; }

    glm::ivec2 screenSize() const { return screen_; }
    // Changes the game's screen (and Screen) at once.
    void SetScreenSize(int width, int height);
    glm::ivec2 windowSize() const { return windowSize_; }
    glm::ivec2 outputSize() const { return outputSize_; }
    // Output pixels per window point (2 on a typical high-DPI display, 1 otherwise).
    float pixelDensity() const { return density_; }
    const Letterbox& letterbox() const { return letterbox_; }

    // Window point (origin top-left) to screen pixel (origin bottom-left); points in the bars land
    // outside 0..width / 0..height.
    glm::vec2 WindowToScreen(glm::vec2 windowPoint) const;
    glm::vec2 ScreenToWindow(glm::vec2 screenPoint) const;
    // Screen pixel (bottom-left origin) to output pixel (top-left origin) and back.
    glm::vec2 ScreenToOutput(glm::vec2 screenPoint) const;
    glm::vec2 OutputToScreen(glm::vec2 outputPoint) const;

    // Re-reads the window and drawable sizes (cheap; the render system calls it every frame).
    void Refresh();
    // Resize and display-change events, and F11 (toggles fullscreen); returns true when the event
    // was one of them.
    bool HandleEvent(const SDL_Event& event);
    // Fullscreen fills the window's monitor, with or without a window manager to honour the request;
    // leaving it brings back the window's own size.
    bool SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }

    // Shows the frame drawn since the last present (nothing to show when headless).
    void Present();

  private:
    Display() = default;
    void UpdateScreen();
    // Puts the window over the whole of its monitor itself: without a window manager nobody else does.
    void CoverMonitor();

    bool headless_ = false;
    bool fullscreen_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
    bool videoInitialised_ = false;
    glm::ivec2 windowedSize_{540, 960};
    uint32_t rendererGeneration_ = 1;
    glm::ivec2 screen_{1080, 1920};
    glm::ivec2 windowSize_{1080, 1920};
    glm::ivec2 outputSize_{1080, 1920};
    float density_ = 1.0f;
    Letterbox letterbox_;
};

}  // namespace sip
