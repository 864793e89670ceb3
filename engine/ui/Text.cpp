#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UINodeState.h"

namespace sip {

void Text::Draw(const RectTransform& rt, const UINodeState& state, UIDrawList& out) const {
    if (text.empty()) return;
    const glm::mat3& m = rt.screenMatrix();
    glm::vec2 ax(m[0][0], m[0][1]), ay(m[1][0], m[1][1]);
    UIDrawCommand cmd;
    cmd.kind = UIDrawCommand::Kind::Text;
    cmd.center = rt.LocalToScreen(rt.rect().center());
    cmd.size = {rt.rect().w * glm::length(ax), rt.rect().h * glm::length(ay)};
    cmd.rotation = std::atan2(ax.y, ax.x) * 180.0f / 3.14159265f;
    cmd.color = DrawColor(state.alpha);
    cmd.clipped = state.clipped;
    cmd.clip = state.clip;
    cmd.text = text;
    cmd.fontSize = fontSize * glm::length(ay);
    cmd.align = align;
    cmd.bold = bold;
    cmd.wrap = wrap;
    out.Add(std::move(cmd));
}

}  // namespace sip
