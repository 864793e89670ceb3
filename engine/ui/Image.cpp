/*
 * Turns an image's rectangle, fill settings and colour into at most one draw command, placed in
 * screen pixels through the element's screen matrix. Fill changes, tweened or direct, go through
 * SetFillAmount, and Draw reads the stored amount.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UINodeState.h"

namespace sip {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

Tween Image::AnimateFill(float to, float duration) {
    // The tween's callbacks hold a handle rather than `this`, so a call after the image is gone
    // reads 0 and writes nothing.
    Handle<Image> self(this);
    return Tweens::Float([self] { return self ? self->fillAmount() : 0.0f; },
                         [self](float v) {
                             if (self) self->SetFillAmount(v);
                         },
                         to, duration, this);
}

void Image::Draw(const RectTransform& rt, const UINodeState& state, UIDrawList& out) const {
    Rect r = rt.rect();
    if (preserveAspect && sprite && r.w > 0 && r.h > 0) {
        glm::vec2 own = sprite->pixelSize();
        // The smaller ratio keeps the whole picture inside: a 50x50 sprite in a 200x100 rectangle
        // scales by min(4, 2) = 2 to 100x100.
        if (own.x > 0 && own.y > 0) r = Rect::Centered(r.center(), own * std::min(r.w / own.x, r.h / own.y));
    }
    UIDrawCommand cmd;
    if (type == Type::Filled) {
        if (fillAmount_ <= 0.0f) return;
        cmd.fill = fillMethod == FillMethod::Horizontal ? UIDrawCommand::Fill::Horizontal
                   : fillMethod == FillMethod::Vertical ? UIDrawCommand::Fill::Vertical
                                                        : UIDrawCommand::Fill::Radial;
        cmd.fillAmount = fillAmount_;
        cmd.fillOrigin = fillOrigin;
        cmd.fillClockwise = fillClockwise;
    }
    const glm::mat3& m = rt.screenMatrix();
    // The matrix's first two columns are the local axes on screen: their lengths give the scale,
    // the direction of x the rotation.
    glm::vec2 ax(m[0][0], m[0][1]), ay(m[1][0], m[1][1]);
    cmd.rect = Rect::Centered(rt.LocalToScreen(r.center()), {r.w * glm::length(ax), r.h * glm::length(ay)});
    cmd.rotation = std::atan2(ax.y, ax.x) * 180.0f / 3.14159265f;
    cmd.color = DrawColor(state.alpha);
    cmd.clipped = state.clipped;
    cmd.clip = state.clip;
    cmd.sprite = sprite;
    cmd.cornerRadius = cornerRadius * glm::length(ax);
    out.Add(std::move(cmd));
}

}  // namespace sip
