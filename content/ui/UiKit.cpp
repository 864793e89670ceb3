/*
 * Creates the basic pieces that the UI builders combine: placed elements, pictures, labels and
 * buttons. Table texts pass through TranslatedLabel, which pairs a plain Text with a
 * TranslatedText component so that it can be filled again in another language. Buttons and icons
 * are built on Picture.
 */
#include "content/ui/UiKit.h"

#include "content/ui/TranslatedText.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ui/ButtonAnimation.h"

namespace content::ui {

// Splits 0xRRGGBB into bytes and scales each to 0..1: 0xf27a93 gives 242, 122, 147, or about
// 0.949, 0.478, 0.576.
sip::Color colors::Hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

sip::GameObject* Element(const std::string& name, sip::Transform& parent, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size) {
    sip::GameObject* go = sip::UI::CreateElement(name, parent);
    go->GetComponent<sip::RectTransform>()->Place(anchor, position, size);
    return go;
}

sip::GameObject* Cover(const std::string& name, sip::Transform& parent) {
    sip::GameObject* go = sip::UI::CreateElement(name, parent);
    go->GetComponent<sip::RectTransform>()->Stretch();
    return go;
}

sip::Image* Picture(sip::GameObject* go, const std::string& uiArt, sip::Color color) {
    auto* image = go->AddComponent<sip::Image>();
    if (!uiArt.empty()) image->sprite = sip::Sprite::Load("ui/" + uiArt + ".svg");
    image->color = color;
    return image;
}

sip::Text* PlainLabel(sip::GameObject* go, const std::string& text, float fontSize, sip::Color color,
                      bool bold, sip::Alignment align) {
    auto* t = go->AddComponent<sip::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    t->align = align;
    return t;
}

namespace {
sip::Text* TranslatedLabel(sip::GameObject* go, Texts::Id text, FontRole role, float fontSize,
                           sip::Color color, bool bold, sip::Alignment align) {
    // Starts empty because Apply below supplies the string, the font and the scaled size. Apply
    // looks up the Text on this object and reads the component's fields, so both must be in place
    // before it runs.
    sip::Text* t = PlainLabel(go, std::string(), fontSize, color, bold, align);
    auto* translated = go->AddComponent<TranslatedText>();
    translated->text = text;
    translated->role = role;
    translated->fontSize = fontSize;
    translated->Apply();
    return t;
}
}  // namespace

sip::Text* Label(sip::GameObject* go, Texts::Id text, float fontSize, sip::Color color, bool bold,
                 sip::Alignment align) {
    return TranslatedLabel(go, text, bold ? FontRole::Display : FontRole::Text, fontSize, color, bold, align);
}

void ShadowedLabel(sip::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, Texts::Id text, float fontSize, sip::Color color, sip::Color shadow) {
    // The shadow is created before the title and sits 6 units lower. It has a translation
    // component of its own, so both copies change language together.
    TranslatedLabel(Element(name + "Shadow", parent, anchor, position + glm::vec2(0.0f, -6.0f), size), text,
                    FontRole::Display, fontSize, shadow, true, sip::Alignment::MiddleCenter);
    TranslatedLabel(Element(name, parent, anchor, position, size), text, FontRole::Display, fontSize, color,
                    true, sip::Alignment::MiddleCenter);
}

sip::Button* AnimatedButton(sip::GameObject* go, const std::string& uiArt, bool breathing) {
    Picture(go, uiArt);
    auto* button = go->AddComponent<sip::Button>();
    go->AddComponent<Kestrune::ButtonAnimation>()->allowBreathing = breathing;
    return button;
}

sip::Image* Icon(sip::GameObject* button, const std::string& name, const std::string& uiArt, float fraction,
                 glm::vec2 offset) {
    // The size is read once, so the button must have its final size by now: 130 units at a
    // fraction of 0.55 gives an icon of 71.5.
    glm::vec2 size = button->GetComponent<sip::RectTransform>()->sizeDelta() * fraction;
    sip::Image* icon = Picture(Element(name, button->transform(), {0.5f, 0.5f}, offset, size), uiArt);
    icon->preserveAspect = true;
    // Leaves presses to the button underneath, which would otherwise miss those that land on its
    // icon.
    icon->raycastTarget = false;
    return icon;
}

}  // namespace content::ui
