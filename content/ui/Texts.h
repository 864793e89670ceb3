#pragma once
#include <span>
#include <string>
#include <utility>

#include "game/ui/ELangguage.h"

namespace content::ui {

// The texts a player reads, in one language, and the store package name. One table per language
// under content/data/texts/ (en.json, ja.json), each holding every key.
struct Texts {
    std::string title, subtitle;
    std::string modeBubbleTea, modeFruitJuice, modeBuffet, modeBuffetNote;
    std::string chooseRecipe;
    std::string rateTitle, rateQuestion, rateYes, rateLater;
    std::string policyTitle, policyText, policyAccept;
    std::string photoSaved, photoFailed;
    std::string juiceChooseGlass, juiceChooseFruit, juiceChooseTopping, juiceChooseDecor, juiceHiddenSlot;
    std::string juiceHintHold, juiceHintTap, juiceHintEnjoy, juiceDone, juiceGlassFull;
    std::string offlineMessage, offlineSettings;
    std::string drinkDelicious, drinkAgain, drinkRecipes, noVideo;
    std::string hintPour, hintTiltKeys, hintTiltPhone;
    std::string quitQuestion, quitYes, quitNo;
    std::string storeNotSaved;
    std::string packageName;

    // A text of the table, as labels keep it so that they follow a change of language.
    using Id = std::string Texts::*;
    // Every key with its field, in file order.
    static std::span<const std::pair<const char*, Id>> Keys();

    // The table file of `language` inside `folder`.
    static std::string File(const std::string& folder, game::ELangguage language);
    // Reads every language's table from `folder` into this run's texts; an empty text on success,
    // else one line naming the file and the field.
    static std::string Load(const std::string& folder);
    // This run's texts in the current language (defaults before Load).
    static const Texts& Get();
    static const Texts& Of(game::ELangguage language);
    static game::ELangguage Current();
    // Only sets the language: LanguageSwitch::Use also relabels what is on screen.
    static void SetCurrent(game::ELangguage language);
};

}  // namespace content::ui
