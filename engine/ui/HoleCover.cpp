#include "engine/ui/HoleCover.h"

#include <algorithm>
#include <memory>

#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UINodeState.h"

namespace sip {
namespace {

// A square of colour with a round hole touching its edges.
std::shared_ptr<const Sprite> HoleSprite() {
    static std::shared_ptr<const Sprite> hole = Sprite::FromSvg(
        "hole cover",
        "<svg xmlns='http://www.w3.org/2000/svg' width='256' height='256' viewBox='0 0 256 256'>"
        "<path fill='#FFFFFF' fill-rule='evenodd' d='M0 0 H256 V256 H0 Z M128 0 A128 128 0 1 0 128 256 "
        "A128 128 0 1 0 128 0 Z'/></svg>");
    return hole;
}

}  // namespace

void HoleCover::Draw(const RectTransform& rt, const UINodeState& state, UIDrawList& out) const {
    Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Rect hole = rt.screenBounds();
    UIDrawCommand base;
    base.color = DrawColor(state.alpha);
    base.clipped = state.clipped;
    base.clip = state.clip;
    auto add = [&](Rect r) {
        r = IntersectRects(r, screen);
        if (r.w <= 0.0f || r.h <= 0.0f) return;
        UIDrawCommand c = base;
        c.rect = r;
        out.Add(std::move(c));
    };
    if (hole.w < 0.5f || hole.h < 0.5f) {
        add(screen);
        return;
    }
    // Whatever lies outside the hole's square, in four bands, then the square with its hole.
    glm::vec2 lo = hole.min(), hi = hole.max();
    add(RectFromMinMax(screen.min(), {screen.max().x, lo.y}));  // below
    add(RectFromMinMax({screen.x, hi.y}, screen.max()));        // above
    add(RectFromMinMax({screen.x, lo.y}, {lo.x, hi.y}));        // left
    add(RectFromMinMax({hi.x, lo.y}, {screen.max().x, hi.y}));  // right
    bool reachesScreen = lo.x < screen.max().x && hi.x > screen.x && lo.y < screen.max().y && hi.y > screen.y;
    if (!reachesScreen) return;
    UIDrawCommand c = base;
    c.rect = hole;
    c.sprite = HoleSprite();
    out.Add(std::move(c));
}

}  // namespace sip
