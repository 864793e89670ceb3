/*
 * Places children in equal cells, row by row from the top. The column count comes first, since the
 * rows, the block size and the fitted height follow from it.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayoutInputs.h"

namespace sip {

void GridLayoutGroup::PutLayoutInputs(UILayoutInputs& in) const {
    LayoutGroup::PutLayoutInputs(in);
    in.Put(cellSize);
    in.Put(spacing);
    in.Put(columns);
}

void GridLayoutGroup::ArrangeChildren(RectTransform& self) {
    const auto& kids = LayoutChildren();
    int n = static_cast<int>(kids.size());
    int cols = columns;
    if (cols <= 0) {
        float width = Inner(self.rect()).w;
        // n cells have n - 1 gaps, hence the extra spacing: width 320, cells 100 and gaps 10 give
        // 330 / 110 = 3. The small term keeps rounding from losing a column.
        cols =
            std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x) + 1e-4f)));
    }
    // Rounds up: 7 children in 3 columns need 3 rows.
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    int usedCols = std::min(n, cols);
    glm::vec2 block{usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x,
                    rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
    if (fitContent) self.SetSize({self.size().x, block.y + padding.top + padding.bottom});
    // Read after SetSize, which may have changed the rectangle.
    Rect inner = Inner(self.rect());
    glm::vec2 free = inner.size() - block;
    float left = inner.x + free.x * 0.5f * static_cast<float>(AlignColumn(childAlignment));
    float top = inner.max().y - free.y * 0.5f * static_cast<float>(AlignRow(childAlignment));
    for (int i = 0; i < n; ++i) {
        int r = i / cols, c = i % cols;
        glm::vec2 min{left + c * (cellSize.x + spacing.x), top - cellSize.y - r * (cellSize.y + spacing.y)};
        kids[i]->PlaceInLayout(self.rect(), RectFromPositionSize(min, cellSize));
    }
}

}  // namespace sip
