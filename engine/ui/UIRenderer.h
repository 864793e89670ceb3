#pragma once

#include "engine/render/Painter.h"

namespace sip {

class UIDrawList;
struct UIDrawCommand;

// Draws a frame's UI through the renderer's screen-space painter. It keeps its text style from
// frame to frame, so that drawing the same texts again allocates nothing.
class UIRenderer {
  public:
    void Draw(Painter& painter, const UIDrawList& list);
    // The lines a text command is drawn in.
    static std::vector<std::string> Lines(Painter& painter, const UIDrawCommand& text);

  private:
    TextStyle text_;
};

}  // namespace sip
