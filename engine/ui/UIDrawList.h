#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/RectMath.h"

namespace sip {

// One thing to draw for the UI, in screen pixels (origin bottom left). A quad is a rectangle of
// `size` centred on `center`, turned by `rotation` degrees counter-clockwise.
struct UIDrawCommand {
    enum class Kind { Quad, Text };
    enum class Fill { None, Radial };

    Kind kind = Kind::Quad;
    glm::vec2 center{0.0f};
    glm::vec2 size{0.0f};
    float rotation = 0.0f;
    Color color;
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped

    // Quad: a sprite (empty: a plain rectangle of `color`) and the part of it shown, in 0..1 with
    // (0, 0) at the sprite's bottom left. A partly filled horizontal or vertical image shrinks the quad
    // and the part; a radial one keeps them and sets `fill`.
    std::string sprite;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    Fill fill = Fill::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float cornerRadius = 0.0f;  // plain rectangles: rounded corners, in pixels

    // Text: drawn inside the quad's rectangle.
    std::string text;
    float fontSize = 0.0f;  // pixels
    Alignment align = Alignment::MiddleCenter;
    bool bold = false;
    bool wrap = true;
};

// The UI of one frame, in drawing order (later commands cover earlier ones).
class UIDrawList {
  public:
    void Add(UIDrawCommand c) { commands_.push_back(std::move(c)); }
    void Clear() { commands_.clear(); }
    const std::vector<UIDrawCommand>& commands() const { return commands_; }

  private:
    std::vector<UIDrawCommand> commands_;
};

}  // namespace sip
