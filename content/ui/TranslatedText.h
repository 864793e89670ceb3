#pragma once
#include "content/ui/Fonts.h"
#include "content/ui/Texts.h"
#include "engine/core/Component.h"

namespace content::ui {

// Keeps the Text on its object in the current language: which text of the table it shows and in
// which face. LanguageSwitch re-applies every one when the language changes.
class TranslatedText : public sip::Component {
    SIP_COMPONENT(TranslatedText)
  public:
    Texts::Id text = nullptr;
    FontRole role = FontRole::Text;
    float fontSize = 48.0f;  // canvas units, before the language's scale

    void Apply();
};

}  // namespace content::ui
