#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/UILayoutDriver.h"

namespace sip {

class RectTransform;

// Space kept free inside a layout group's rectangle, in canvas units.
struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Base of the layout groups: they place their active children (those with a RectTransform) in
// sibling order whenever the group is laid out; the children's own anchors and positions are overridden.
// With `fitContent` the group resizes itself along its growing axis to hold them all (the content
// of a scrolling list).
class LayoutGroup : public Component, public UILayoutDriver {
  public:
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;
    bool fitContent = false;

    // The shared settings and what the group reads of each child; subclasses add their own.
    void PutLayoutInputs(UILayoutInputs& inputs) const override;

  protected:
    // The active children with a RectTransform, in sibling order (valid until the next call).
    const std::vector<RectTransform*>& LayoutChildren() const;
    Rect Inner(const Rect& r) const;
    // Rows (axis 0, left to right) or columns (axis 1, top to bottom) of children.
    void ArrangeLine(RectTransform& self, int axis, float spacing, bool expandCross);

  private:
    // Kept between passes so that laying out allocates nothing once warm.
    mutable NotCopied<std::vector<RectTransform*>> children_;
    NotCopied<std::vector<glm::vec2>> sizes_;
};

}  // namespace sip
