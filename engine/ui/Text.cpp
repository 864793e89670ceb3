/*
 * Turns a text element into one draw command in screen pixels. Position, size and rotation come
 * from the element's screen matrix, opacity and clipping from the state handed in.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <filesystem>

#include "engine/render/TextCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UINodeState.h"

namespace sip {
namespace {

// The bold face that sits next to the default font ("DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf").
const std::string& BoldFont() {
    // Worked out once, on first use, so later draws do not ask the file system again; a later
    // change of the default font is not picked up.
    static const std::string bold = [] {
        std::string f = TextCache::defaultFont();
        auto dot = f.rfind(".ttf");
        std::string b = dot == std::string::npos ? f : f.substr(0, dot) + "-Bold.ttf";
        return std::filesystem::exists(b) ? b : f;
    }();
    return bold;
}

}  // namespace

void Text::Draw(const RectTransform& rt, const UINodeState& state, UIDrawList& out) const {
    if (text.empty()) return;
    const glm::mat3& m = rt.screenMatrix();
    // The element's x and y axes on screen. Their lengths scale the size, and x gives the angle:
    // with ax = (0, 2), a width of 100 becomes 200, turned by 90 degrees.
    glm::vec2 ax(m[0][0], m[0][1]), ay(m[1][0], m[1][1]);
    const Rect& r = rt.rect();
    UIDrawCommand& cmd = out.Add();
    cmd.kind = UIDrawCommand::Kind::Text;
    cmd.rect = Rect::Centered(rt.LocalToScreen(r.center()), {r.w * glm::length(ax), r.h * glm::length(ay)});
    cmd.rotation = std::atan2(ax.y, ax.x) * 180.0f / 3.14159265f;
    cmd.color = DrawColor(state.alpha);
    cmd.clipped = state.clipped;
    cmd.clip = state.clip;
    cmd.text.assign(text);
    cmd.fontSize = fontSize * glm::length(ay);
    cmd.align = align;
    cmd.wrap = wrap;
    // A font set explicitly wins, so `bold` matters only without one.
    if (!font.empty())
        cmd.font.assign(font);
    else if (bold)
        cmd.font.assign(BoldFont());
}

}  // namespace sip
