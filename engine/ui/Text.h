#pragma once
#include <string>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

namespace sip {

// A line or paragraph of text inside its element's rectangle. Text widgets do not catch presses
// unless `raycastTarget` is switched on.
class Text : public Graphic {
    SIP_COMPONENT(Text)
  public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 48.0f;  // canvas units
    Alignment align = Alignment::MiddleCenter;
    bool bold = false;  // the bold face of the default font
    bool wrap = true;
    std::string font;  // a .ttf file; empty: the default font

    void Draw(const RectTransform& rt, const UINodeState& state, UIDrawList& out) const override;
};

}  // namespace sip
