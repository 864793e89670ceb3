#pragma once

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UILayoutInputs.h"

namespace sip {

// Children side by side, left to right, `spacing` apart; with `expandHeight` each takes the group's
// inner height.
class HorizontalLayoutGroup : public LayoutGroup {
    SIP_COMPONENT(HorizontalLayoutGroup)
  public:
    float spacing = 0.0f;
    bool expandHeight = false;

    void PutLayoutInputs(UILayoutInputs& inputs) const override {
        LayoutGroup::PutLayoutInputs(inputs);
        inputs.Put(spacing);
        inputs.Put(expandHeight);
    }
    void ArrangeChildren(RectTransform& self) override { ArrangeLine(self, 0, spacing, expandHeight); }
};

}  // namespace sip
