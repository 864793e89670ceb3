#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "content/ui/Texts.h"
#include "engine/core/Color.h"
#include "engine/ui/Alignment.h"

namespace sip {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace sip

namespace content::ui {

// Shorthands for the game's UI builders. Positions and sizes are canvas units (1080 x 1920
// reference), y up; `anchor` is a point of the parent's rectangle (0..1), the position the offset of
// the element's centre from it.
sip::GameObject* Element(const std::string& name, sip::Transform& parent, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size);
// An element covering its parent.
sip::GameObject* Cover(const std::string& name, sip::Transform& parent);
// A picture of content/art/ui (no name: a plain rectangle of `color`).
sip::Image* Picture(sip::GameObject* go, const std::string& uiArt, sip::Color color = sip::Color::White());
// A text of the game's table, in the current language and following a change of it: bold ones
// (captions) in the display face, the others in the text face.
sip::Text* Label(sip::GameObject* go, Texts::Id text, float fontSize, sip::Color color, bool bold = true,
                 sip::Alignment align = sip::Alignment::MiddleCenter);
// A text that no language changes (numbers, names).
sip::Text* PlainLabel(sip::GameObject* go, const std::string& text, float fontSize, sip::Color color,
                      bool bold = true, sip::Alignment align = sip::Alignment::MiddleCenter);
// A title in the display face with a soft darker copy a little below it.
void ShadowedLabel(sip::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, Texts::Id text, float fontSize, sip::Color color, sip::Color shadow);
// A button on its background picture that clicks and punches (or breathes) when pressed.
sip::Button* AnimatedButton(sip::GameObject* go, const std::string& uiArt, bool breathing = false);
// An icon centred on a button, `fraction` of its size; it takes no presses of its own.
sip::Image* Icon(sip::GameObject* button, const std::string& name, const std::string& uiArt,
                 float fraction = 0.62f, glm::vec2 offset = {0.0f, 4.0f});

// The palette of the interface.
namespace colors {
sip::Color Hex(unsigned rgb, float alpha = 1.0f);
inline const sip::Color Ink = Hex(0x6b4a3a);
inline const sip::Color InkSoft = Hex(0x9a7463);
inline const sip::Color Rose = Hex(0xf27a93);
inline const sip::Color RoseShadow = Hex(0xb9506a, 0.5f);
inline const sip::Color White = Hex(0xffffff);
inline const sip::Color Dim = Hex(0x3a2418, 0.55f);
}  // namespace colors

}  // namespace content::ui
