#pragma once

namespace sip {

class RenderSystem;
class Painter;

// Developer and desktop aids drawn over the game: the keyboard-tilt indicator (a small dial in the
// top-right corner of the safe area showing where gravity pulls, visible while keyboard tilt has
// the phone off upright) and, when asked, a marker under each finger.
class InputOverlay {
  public:
    static constexpr int kOrder = 100000;  // above the UI
    // Adds the overlay to `render`; returns its id.
    static int Install(RenderSystem& render, bool showTouches);
    static void Draw(Painter& painter, bool showTouches);
};

}  // namespace sip
