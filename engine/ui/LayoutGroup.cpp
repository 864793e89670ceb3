/*
 * Collects a group's active children, measures them and places them in a row or column inside the
 * padded rectangle. ArrangeLine measures first, then resizes the group if it fits its content,
 * then places, because alignment needs the total length and the final rectangle. The child and
 * size lists are reused buffers, so their contents hold only until the next refill.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayoutInputs.h"

namespace sip {

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*>& out = children_.get();
    out.clear();
    for (Transform* c : transform().children()) {
        GameObject* go = c->gameObject();
        if (!go->activeSelf() || go->destroyPending()) continue;
        if (auto* rt = go->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

Rect LayoutGroup::Inner(const Rect& r) const {
    glm::vec2 lo{r.x + padding.left, r.y + padding.bottom};
    glm::vec2 hi{r.max().x - padding.right, r.max().y - padding.top};
    // Padding wider than the rectangle gives zero size, not a negative one: left 40 and right 30
    // in a span from 0 to 50 leave an empty span at 40.
    return RectFromMinMax(lo, glm::max(hi, lo));
}

void LayoutGroup::PutLayoutInputs(UILayoutInputs& in) const {
    in.Put(padding.left);
    in.Put(padding.right);
    in.Put(padding.top);
    in.Put(padding.bottom);
    in.Put(static_cast<int>(childAlignment));
    in.Put(fitContent);
    // What the arrangement reads of each child (its size) and sets (its position).
    for (RectTransform* k : LayoutChildren()) {
        in.Put(k->id());
        in.Put(k->anchorMin());
        in.Put(k->anchorMax());
        in.Put(k->pivot());
        in.Put(k->sizeDelta());
        in.Put(k->transform().localPosition());
    }
}

void LayoutGroup::ArrangeLine(RectTransform& self, int axis, float spacing, bool expandCross) {
    const auto& kids = LayoutChildren();
    int cross = 1 - axis;
    std::vector<glm::vec2>& sizes = sizes_.get();
    sizes.clear();
    float total = 0.0f;
    for (RectTransform* k : kids) {
        glm::vec2 s = k->SizeFor(self.rect());
        sizes.push_back(s);
        total += s[axis];
    }
    // The guard matters because size() - 1 would wrap round to a huge number for an empty list.
    if (!kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
    if (fitContent) {
        glm::vec2 size = self.size();
        size[axis] = total + (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
        // SetSize updates the rectangle at once, so Inner below sees the new length and `free`
        // comes to about zero.
        self.SetSize(size);
    }
    Rect inner = Inner(self.rect());
    for (auto& s : sizes)
        if (expandCross) s[cross] = inner.size()[cross];

    int column = AlignColumn(childAlignment), row = AlignRow(childAlignment);
    // Negative when the children overflow; centring then spreads the excess over both ends.
    float free = inner.size()[axis] - total;
    // Along the line: left/centre/right for rows, top/middle/bottom for columns.
    float along = axis == 0 ? inner.x + free * 0.5f * static_cast<float>(column)
                            : inner.max().y - free * 0.5f * static_cast<float>(row);
    for (size_t i = 0; i < kids.size(); ++i) {
        glm::vec2 s = sizes[i];
        Rect place;
        if (axis == 0) {
            float freeY = inner.h - s.y;
            // y points up, so the offset is taken from the top: inner height 100, child height 40
            // and row 1 give 100 - 40 - 30 = 30 above the bottom.
            float y = inner.max().y - s.y - freeY * 0.5f * static_cast<float>(row);
            place = RectFromPositionSize({along, y}, s);
            along += s.x + spacing;
        } else {
            float freeX = inner.w - s.x;
            float x = inner.x + freeX * 0.5f * static_cast<float>(column);
            place = RectFromPositionSize({x, along - s.y}, s);
            along -= s.y + spacing;
        }
        kids[i]->PlaceInLayout(self.rect(), place);
    }
}

}  // namespace sip
