#pragma once
#include "engine/core/Connection.h"

namespace sip {

class RenderSystem;
class Painter;

// Developer and desktop aids drawn over the game: the keyboard-tilt indicator (a small dial in the
// top-right corner of the safe area showing where gravity pulls, visible while keyboard tilt has
// the phone off upright) and, when asked, a marker under each finger.
class InputOverlay {
  public:
    static constexpr int kOrder = 100000;  // above the UI
    // Adds the overlay to `render`; it draws until the connection ends.
    static Connection Install(RenderSystem& render, bool showTouches);
    static void Draw(Painter& painter, bool showTouches);
};

}  // namespace sip
