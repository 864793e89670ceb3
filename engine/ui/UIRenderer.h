#pragma once

namespace sip {

class Painter;
class UIDrawList;

// Draws a frame's UI through the renderer's screen-space painter.
class UIRenderer {
  public:
    static void Draw(Painter& painter, const UIDrawList& list);
};

}  // namespace sip
