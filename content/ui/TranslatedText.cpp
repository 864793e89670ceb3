/*
 * Fills the sibling label from the text table or, failing that, from a recipe's name, then sets
 * its face and size.
 */
#include "content/ui/TranslatedText.h"

#include "content/ui/LanguageSwitch.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace content::ui {

void TranslatedText::Apply() {
    auto* label = gameObject()->GetComponent<sip::Text>();
    if (!label) return;
    if (text) {
        label->text = Texts::Get().*text;
    } else if (const game::BobaItemData* recipe = nameOf ? nameOf->GetBobaItemData() : nullptr) {
        auto name = recipe->title.find(LanguageSwitch::Code(Texts::Current()));
        if (name == recipe->title.end()) name = recipe->title.find("en");
        label->text = name != recipe->title.end() ? name->second : "";
    } else {
        return;
    }
    label->font = Fonts::File(role, Texts::Current());
    // Scaled from the stored base size, not the label's own, so applying it again after each
    // language change never compounds the scale.
    label->fontSize = fontSize * Fonts::Scale(Texts::Current());
}

}  // namespace content::ui
