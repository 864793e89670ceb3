#include "engine/ui/HoleCover.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <memory>

#include "engine/platform/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UINodeState.h"

namespace sip {
namespace {

// A square of white with a round hole touching its edges, drawn at each size it is asked for (an
// ellipse when stretched); generated, so it needs no art files and no SVG rasteriser.
void PaintHole(SDL_Surface* target) {
    const int w = target->w, h = target->h, pitch = target->pitch / 4;
    auto* px = static_cast<uint32_t*>(target->pixels);
    const float rx = 0.5f * float(w), ry = 0.5f * float(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Signed distance in pixels from the ellipse, outward positive: its level set over
            // its gradient's length, which antialiases the edge to one pixel.
            const float u = (float(x) + 0.5f - rx) / rx, v = (float(y) + 0.5f - ry) / ry;
            const float r = std::sqrt(u * u + v * v);
            const float gu = u / rx, gv = v / ry;
            const float g = r > 0.0f ? std::sqrt(gu * gu + gv * gv) / r : 1.0f / std::max(rx, ry);
            const float coverage = std::clamp((r - 1.0f) / g + 0.5f, 0.0f, 1.0f);
            px[y * pitch + x] = (uint32_t(std::lround(coverage * 255.0f)) << 24) | 0x00FFFFFFu;
        }
}

std::shared_ptr<const Sprite> HoleSprite() {
    static std::shared_ptr<const Sprite> hole =
        Sprite::FromPainter("hole cover", {256.0f, 256.0f}, PaintHole);
    return hole;
}

}  // namespace

void HoleCover::Draw(const RectTransform& rt, const UINodeState& state, UIDrawList& out) const {
    Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // Whole pixels: bands and the square meet edge to edge, with no half-covered seam between them.
    const Rect bounds = rt.screenBounds();
    const glm::vec2 lo = glm::floor(bounds.min()), hi = glm::ceil(bounds.max());
    const Rect hole = RectFromMinMax(lo, hi);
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
    if (bounds.w < 0.5f || bounds.h < 0.5f) {
        add(screen);
        return;
    }
    // Whatever lies outside the hole's square, in four bands, then the square with its hole.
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
