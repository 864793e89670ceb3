/*
 * Turns a finished draw list into Painter calls, in list order so that later commands cover
 * earlier ones. Each command gets its own clip if it has one, then goes to text or quad drawing.
 * Lines shares the style conversion with text drawing, so both wrap by the same settings.
 */
#include "engine/ui/UIRenderer.h"

#include <cmath>

#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIDrawList.h"

namespace sip {
namespace {

FillMethod ToPainter(UIDrawCommand::Fill f) {
    switch (f) {
        case UIDrawCommand::Fill::None:
            return FillMethod::None;
        case UIDrawCommand::Fill::Horizontal:
            return FillMethod::Horizontal;
        case UIDrawCommand::Fill::Vertical:
            return FillMethod::Vertical;
        case UIDrawCommand::Fill::Radial:
            return FillMethod::Radial360;
    }
    return FillMethod::None;
}

const Sprite& White() {
    // The static pointer keeps the sprite alive, so the returned reference stays valid between
    // calls.
    static std::shared_ptr<const Sprite> white = Sprite::White(8.0f);
    return *white;
}

void DrawQuad(Painter& p, const UIDrawCommand& c) {
    bool turned = std::abs(c.rotation) > 0.01f;
    bool plain = !c.sprite;
    // Flat rectangles, possibly rounded, cut to their fill: the painter's own shapes.
    if (plain && !turned && c.fill != UIDrawCommand::Fill::Radial) {
        Rect r = c.rect;
        if (c.fill == UIDrawCommand::Fill::Horizontal) {
            float w = r.w * c.fillAmount;
            // Origin 1 keeps the far edge fixed: x 100, width 200 and fillAmount 0.25 give width
            // 50 at x 250, still ending at 300.
            if (c.fillOrigin == 1) r.x += r.w - w;
            r.w = w;
        } else if (c.fill == UIDrawCommand::Fill::Vertical) {
            float h = r.h * c.fillAmount;
            if (c.fillOrigin == 1) r.y += r.h - h;
            r.h = h;
        }
        // The cap uses the size after the fill cut: a radius of 20 on a bar cut to 10 pixels wide
        // becomes 5.
        if (c.cornerRadius > 0.0f)
            p.FillRoundedRect(r, std::min(c.cornerRadius, std::min(r.w, r.h) * 0.5f), c.color);
        else
            p.FillRect(r, c.color);
        return;
    }
    SpriteQuad q;
    q.rect = c.rect;
    q.tint = c.color;
    q.rotation = c.rotation;
    q.fill = ToPainter(c.fill);
    q.fillAmount = c.fillAmount;
    q.fillOrigin = c.fillOrigin;
    q.fillClockwise = c.fillClockwise;
    p.DrawSprite(plain ? White() : *c.sprite, q);
}

void StyleOf(const UIDrawCommand& c, TextStyle& style) {
    style.size = c.fontSize;
    style.color = c.color;
    int column = AlignColumn(c.align), row = AlignRow(c.align);
    style.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    style.valign = row == 0 ? TextVAlign::Top : row == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
    style.wrap = c.wrap;
    // Draw passes the same style for every text, so the font string is copied only when it differs
    // from the previous one.
    if (style.font != c.font) style.font = c.font;
}

void DrawTextCommand(Painter& p, const UIDrawCommand& c, TextStyle& style) {
    StyleOf(c, style);
    p.DrawText(c.text, c.rect, style);
}

}  // namespace

std::vector<std::string> UIRenderer::Lines(Painter& p, const UIDrawCommand& text) {
    TextStyle style;
    StyleOf(text, style);
    return p.TextLines(text.text, text.rect, style);
}

void UIRenderer::Draw(Painter& p, const UIDrawList& list) {
    for (const UIDrawCommand& c : list.commands()) {
        // Skipping comes before PushClip, so each push still meets its PopClip.
        if (c.color.a <= 0.0f) continue;
        if (c.clipped) p.PushClip(c.clip);
        if (c.kind == UIDrawCommand::Kind::Text)
            DrawTextCommand(p, c, text_);
        else
            DrawQuad(p, c);
        if (c.clipped) p.PopClip();
    }
}

}  // namespace sip
