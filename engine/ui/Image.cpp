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
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (preserveAspect && spriteSize.x > 0 && spriteSize.y > 0 && r.w > 0 && r.h > 0) {
        float s = std::min(r.w / spriteSize.x, r.h / spriteSize.y);
        glm::vec2 size = spriteSize * s;
        glm::vec2 c = r.center();
        r = Rect::Centered(c, size);
    }
    UIDrawCommand cmd;
    if (type == Type::Filled && fillMethod != FillMethod::Radial) {
        if (fillAmount_ <= 0.0f) return;
        // Shrink along the fill axis, keeping the origin's edge, and show the same part of the picture.
        float& start = fillMethod == FillMethod::Horizontal ? r.x : r.y;
        float& length = fillMethod == FillMethod::Horizontal ? r.w : r.h;
        float& uvStart = fillMethod == FillMethod::Horizontal ? uv.x : uv.y;
        float& uvLength = fillMethod == FillMethod::Horizontal ? uv.w : uv.h;
        if (fillOrigin == 1) {
            start += length * (1.0f - fillAmount_);
            uvStart = 1.0f - fillAmount_;
        }
        length *= fillAmount_;
        uvLength = fillAmount_;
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
    cmd.size = {r.w * glm::length(ax), r.h * glm::length(ay)};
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
