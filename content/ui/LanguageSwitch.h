#pragma once
#include <string>

#include "game/ui/ELangguage.h"

namespace sip {
class PreferenceStore;
}

namespace content::ui {

// The language of every text on screen: chosen at start, switched by the menu's language button.
class LanguageSwitch {
  public:
    // The preference store's key of the player's choice ("en" or "ja"); absent until they choose.
    static constexpr const char* kPrefKey = "language";

    // `flag` (--lang, "" when not given) wins, then the saved choice, then the system locale `lang`
    // (LANG: "ja_JP.UTF-8" is Japanese, "en_GB.UTF-8" English), else English.
    static game::ELangguage Choose(const std::string& flag, const sip::PreferenceStore& store,
                                   const char* lang);
    // "en" or "ja" into `language`; false (and `language` unchanged) for anything else.
    static bool Parse(const std::string& code, game::ELangguage& language);
    static const char* Code(game::ELangguage language);

    // Makes `language` current and relabels every translated text of the loaded scenes at once.
    static void Use(game::ELangguage language);
    // The other language, saved as the player's choice.
    static void Toggle(sip::PreferenceStore& store);
};

}  // namespace content::ui
