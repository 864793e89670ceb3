#pragma once
#include <string>

namespace content::ui {

// The interface's texts and the store package name, from content/data/texts.json.
struct Texts {
    std::string title, subtitle;
    std::string modeBubbleTea, modeFruitJuice, modeBuffet, modeBuffetNote;
    std::string chooseRecipe;
    std::string rateTitle, rateQuestion, rateYes, rateLater;
    std::string policyTitle, policyText, policyAccept;
    std::string photoSaved;
    std::string juiceChooseGlass, juiceChooseFruit, juiceChooseTopping, juiceChooseDecor, juiceHiddenSlot;
    std::string juiceHintHold, juiceHintTap, juiceHintEnjoy, juiceDone;
    std::string offlineMessage, offlineSettings;
    std::string packageName;

    // Reads the file into this run's texts; an empty text on success, else one line naming the file
    // and the field.
    static std::string Load(const std::string& file);
    // This run's texts (defaults before Load).
    static const Texts& Get();
};

}  // namespace content::ui
