/*
 * Picks the language at start and changes it while the game runs. Parse and Code translate between
 * the enum and the stored codes, Choose ranks the sources, and Toggle saves the new choice before
 * Use applies it. The current language itself is held by Texts.
 */
#include "content/ui/LanguageSwitch.h"

#include "content/ui/Texts.h"
#include "content/ui/TranslatedText.h"
#include "engine/core/Engine.h"
#include "engine/core/PreferenceStore.h"

namespace content::ui {

bool LanguageSwitch::Parse(const std::string& code, game::ELangguage& language) {
    if (code == "en")
        language = game::ELangguage::EN;
    else if (code == "ja")
        language = game::ELangguage::JA;
    else
        return false;
    return true;
}

const char* LanguageSwitch::Code(game::ELangguage language) {
    return language == game::ELangguage::JA ? "ja" : "en";
}

game::ELangguage LanguageSwitch::Choose(const std::string& flag, const sip::PreferenceStore& store,
                                        const char* lang) {
    game::ELangguage language = game::ELangguage::EN;
    // A failed Parse leaves language alone, so English survives until a source names a known code.
    if (Parse(flag, language)) return language;
    if (Parse(store.GetString(kPrefKey), language)) return language;
    // A locale names its language first: "ja", "ja_JP", "ja_JP.UTF-8", "ja_JP@...".
    const std::string locale = lang ? lang : "";
    // "ja_JP.UTF-8" is cut at the underscore to "ja". Without a separator the whole text is tried,
    // and a null or unknown locale keeps English.
    Parse(locale.substr(0, locale.find_first_of("_.@")), language);
    return language;
}

void LanguageSwitch::Use(game::ELangguage language) {
    // Set before the loop, so that labels are reapplied under the new language. The argument true
    // includes inactive objects, such as hidden panels.
    Texts::SetCurrent(language);
    for (TranslatedText* t : sip::FindObjectsOfType<TranslatedText>(true)) t->Apply();
}

void LanguageSwitch::Toggle(sip::PreferenceStore& store) {
    const game::ELangguage next =
        Texts::Current() == game::ELangguage::EN ? game::ELangguage::JA : game::ELangguage::EN;
    store.SetString(kPrefKey, Code(next));
    Use(next);
}

}  // namespace content::ui
