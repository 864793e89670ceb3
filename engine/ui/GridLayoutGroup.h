#pragma once
#include <glm/vec2.hpp>

#include "engine/ui/LayoutGroup.h"

namespace sip {

// Children in cells of `cellSize`, filled row by row from the top left. `columns` fixes the number of
// columns; 0 fits as many as the width takes. The block of cells sits in the group by
// `childAlignment`; with `fitContent` the group's height follows the number of rows.
class GridLayoutGroup : public LayoutGroup {
    SIP_COMPONENT(GridLayoutGroup)
  public:
    glm::vec2 cellSize{200.0f, 200.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    int columns = 0;

    void PutLayoutInputs(UILayoutInputs& inputs) const override;
    void ArrangeChildren(RectTransform& self) override;
};

}  // namespace sip
