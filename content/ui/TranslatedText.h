#pragma once
#include "content/ui/Fonts.h"
#include "content/ui/Texts.h"
#include "engine/core/Component.h"
#include "game/boba/ItemButton.h"

namespace content::ui {

// Keeps the Text on its object in the current language: which text of the table it shows and in
// which face. LanguageSwitch re-applies every one when the language changes.
class TranslatedText : public sip::Component {
    SIP_COMPONENT(TranslatedText)
  public:
    Texts::Id text = nullptr;
    // Or the name of the recipe this button shows, in the current language.
    sip::Handle<game::ItemButton> nameOf;
    FontRole role = FontRole::Text;
    float fontSize = 48.0f;  // canvas units, before the language's scale

    void Apply();
    // Names come with the item, set after the copy is made: the first frame shows them.
    void Start() override {
        if (nameOf) Apply();
    }
};

}  // namespace content::ui
