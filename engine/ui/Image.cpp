#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UINodeState.h"

namespace sip {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

Tween Image::AnimateFill(float to, float duration) {
    Handle<Image> self(this);
    return Tweens::Float([self] { return self ? self->fillAmount() : 0.0f; },
                         [self](float v) {
                             if (self) self->SetFillAmount(v);
                         },
                         to, duration, this);
}

void Image::Draw(const RectTransform& rt, const UINodeState& state, UIDrawList& out) const {
    Rect r = rt.rect();
    Rect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
    if (preserveAspect && spriteSize.x > 0 && spriteSize.y > 0 && r.width() > 0 && r.height() > 0) {
        float s = std::min(r.width() / spriteSize.x, r.height() / spriteSize.y);
        glm::vec2 size = spriteSize * s;
        glm::vec2 c = r.center();
        r = {c - size * 0.5f, c + size * 0.5f};
    }
    UIDrawCommand cmd;
    if (type == Type::Filled && fillMethod != FillMethod::Radial) {
        if (fillAmount_ <= 0.0f) return;
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        float full = r.max[axis] - r.min[axis];
        if (fillOrigin == 1) {
            r.min[axis] = r.max[axis] - full * fillAmount_;
            uv.min[axis] = 1.0f - fillAmount_;
        } else {
            r.max[axis] = r.min[axis] + full * fillAmount_;
            uv.max[axis] = fillAmount_;
        }
    } else if (type == Type::Filled) {
        if (fillAmount_ <= 0.0f) return;
        cmd.fill = UIDrawCommand::Fill::Radial;
        cmd.fillAmount = fillAmount_;
        cmd.fillOrigin = fillOrigin;
        cmd.fillClockwise = fillClockwise;
    }
    const glm::mat3& m = rt.screenMatrix();
    glm::vec2 ax(m[0][0], m[0][1]), ay(m[1][0], m[1][1]);
    cmd.center = rt.LocalToScreen(r.center());
    cmd.size = {r.width() * glm::length(ax), r.height() * glm::length(ay)};
    cmd.rotation = std::atan2(ax.y, ax.x) * 180.0f / 3.14159265f;
    cmd.color = DrawColor(state.alpha);
    cmd.clipped = state.clipped;
    cmd.clip = state.clip;
    cmd.sprite = sprite;
    cmd.uv = uv;
    cmd.cornerRadius = cornerRadius * glm::length(ax);
    out.Add(std::move(cmd));
}

}  // namespace sip
