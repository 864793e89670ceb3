#pragma once

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UILayoutInputs.h"

namespace sip {

// Children one below the other, top to bottom, `spacing` apart; with `expandWidth` each takes the
// group's inner width.
class VerticalLayoutGroup : public LayoutGroup {
    SIP_COMPONENT(VerticalLayoutGroup)
  public:
    float spacing = 0.0f;
    bool expandWidth = false;

    void PutLayoutInputs(UILayoutInputs& inputs) const override {
        LayoutGroup::PutLayoutInputs(inputs);
        inputs.Put(spacing);
        inputs.Put(expandWidth);
    }
    void ArrangeChildren(RectTransform& self) override { ArrangeLine(self, 1, spacing, expandWidth); }
};

}  // namespace sip
