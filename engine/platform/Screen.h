#pragma once
#include <glm/vec4.hpp>

namespace sip {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The screen as game code sees it, in pixels. The back end keeps it up to date (the window's drawable
// size on desktop, the offscreen target headless).
class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    // x, y, width, height in pixels, origin at the bottom left.
    static glm::vec4 safeArea();
    static ScreenOrientation orientation();

    static void Set(int width, int height, float dpi = 160.0f);
    // Insets in pixels from each edge, for simulating a phone's notch and home bar.
    static void SetInsets(int left, int right, int top, int bottom);
};

}  // namespace sip
