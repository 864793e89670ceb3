#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace sip {

class RectTransform;
class UIDrawList;
struct UINodeState;

// Something a UI element draws: the base of Image and Text. With `raycastTarget` the element catches
// presses inside its rectangle and counts for the UI ray cast ("is the pointer over the UI?").
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    // A tint multiplied over `color`, set by a Selectable for its pressed and disabled looks.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // The colour actually drawn, with the opacity of the UI groups above.
    Color DrawColor(float groupAlpha) const;

    // Adds what this graphic draws for the element `rt` (already laid out) to the list.
    virtual void Draw(const RectTransform& rt, const UINodeState& state, UIDrawList& out) const = 0;

  private:
    Color tint_ = Color::White();
};

}  // namespace sip
