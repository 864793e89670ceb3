/*
 * Refreshes a label's string, font and size for the current language.
 */
#include "content/ui/TranslatedText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace content::ui {

void TranslatedText::Apply() {
    auto* label = gameObject()->GetComponent<sip::Text>();
    if (!label || !text) return;
    label->text = Texts::Get().*text;
    label->font = Fonts::File(role, Texts::Current());
    // Starts from the stored size, not the label's, so repeated calls do not compound the scale.
    label->fontSize = fontSize * Fonts::Scale(Texts::Current());
}

}  // namespace content::ui
