#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Rect.h"
#include "engine/ui/Alignment.h"

namespace sip {

class GameObject;
class Sprite;

// One thing to draw for the UI, in screen pixels (origin bottom left): `rect` as laid out before
// rotation, turned by `rotation` degrees counter-clockwise about its centre.
struct UIDrawCommand {
    enum class Kind { Quad, Text };
    enum class Fill { None, Horizontal, Vertical, Radial };

    Kind kind = Kind::Quad;
    Rect rect;
    float rotation = 0.0f;
    Color color;
    bool clipped = false;
    Rect clip;  // when clipped

    // Quad: a picture (none: a plain rectangle of `color`, corners rounded by `cornerRadius` pixels),
    // partly shown when filled. Fill origins as for Image.
    std::shared_ptr<const Sprite> sprite;
    float cornerRadius = 0.0f;
    Fill fill = Fill::None;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Text, laid out inside `rect`.
    std::string text;
    float fontSize = 0.0f;  // pixels
    Alignment align = Alignment::MiddleCenter;
    bool wrap = true;
    std::string font;  // a .ttf file; empty: the default font

    // The element that drew it; only to be read while the list is fresh.
    const GameObject* source = nullptr;
};

// The UI of one frame, in drawing order (later commands cover earlier ones). Rebuilt every frame,
// so it keeps the text buffers of cleared commands for the next ones: a steady UI allocates nothing.
class UIDrawList {
  public:
    void Add(UIDrawCommand c) { commands_.push_back(std::move(c)); }
    // A fresh command at the end whose strings reuse earlier buffers; fill it in place.
    UIDrawCommand& Add() {
        UIDrawCommand& c = commands_.emplace_back();
        for (std::string* s : {&c.text, &c.font}) {
            if (spare_.empty()) break;
            *s = std::move(spare_.back());
            spare_.pop_back();
        }
        return c;
    }
    void Clear() {
        for (UIDrawCommand& c : commands_)
            for (std::string* s : {&c.text, &c.font})
                if (s->capacity() > std::string().capacity()) {
                    s->clear();
                    spare_.push_back(std::move(*s));
                }
        commands_.clear();
    }
    const std::vector<UIDrawCommand>& commands() const { return commands_; }
    // Marks the commands from `first` on as drawn by `source`.
    void SetSource(size_t first, const GameObject* source) {
        for (size_t i = first; i < commands_.size(); ++i) commands_[i].source = source;
    }

  private:
    std::vector<UIDrawCommand> commands_;
    std::vector<std::string> spare_;
};

}  // namespace sip
