#pragma once
#include <glm/vec2.hpp>
#include <memory>

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace sip {

// A picture (or, without a sprite, a flat rectangle of its colour) filling its element's rectangle.
// `Filled` shows only part of it: `fillAmount` 0..1 of the width (from the left, or the right with
// origin 1), of the height (from the bottom, or the top with origin 1), or of a full turn around the
// centre (radial: origin 0 bottom, 1 right, 2 top, 3 left).
class Sprite;

class Image : public Graphic {
    SIP_COMPONENT(Image)
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial };

    // The picture; none draws a plain rectangle.
    std::shared_ptr<const Sprite> sprite;
    // Fits the picture inside the rectangle keeping its proportions, centred.
    bool preserveAspect = false;
    // Rounded corners of a plain rectangle, in canvas units.
    float cornerRadius = 0.0f;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Tweens the fill amount to `to` in `duration` seconds; the tween dies with this image.
    Tween AnimateFill(float to, float duration);

    void Draw(const RectTransform& rt, const UINodeState& state, UIDrawList& out) const override;

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace sip
