/*
 * Holds one table of texts per language and the current language in state that belongs to the run.
 * A single list pairs each JSON key with its field, and loading uses it both to fill the tables
 * and to reject unknown keys. Load builds everything aside and replaces the run's tables only
 * after every file has passed; lookups then just pick a table by language.
 */
#include "content/ui/Texts.h"

#include <algorithm>
#include <iterator>

#include "content/kit/ContentError.h"
#include "content/kit/ContentJson.h"
#include "content/ui/LanguageSwitch.h"
#include "engine/core/PerRun.h"

namespace content::ui {
namespace {

// Load fills tables[i] from the file of kLanguages[i], so this order must match the indices Of
// picks: EN at 0, JA at 1.
constexpr game::ELangguage kLanguages[] = {game::ELangguage::EN, game::ELangguage::JA};

struct TextTables {
    Texts tables[std::size(kLanguages)];
    game::ELangguage current = game::ELangguage::EN;
};

// A new text needs its row here as well as its field: without one the field stays empty, and Load
// rejects a file that has the key.
constexpr std::pair<const char*, Texts::Id> kKeys[] = {
    {"title", &Texts::title},
    {"subtitle", &Texts::subtitle},
    {"modeBubbleTea", &Texts::modeBubbleTea},
    {"modeFruitJuice", &Texts::modeFruitJuice},
    {"modeBuffet", &Texts::modeBuffet},
    {"modeBuffetNote", &Texts::modeBuffetNote},
    {"chooseRecipe", &Texts::chooseRecipe},
    {"rateTitle", &Texts::rateTitle},
    {"rateQuestion", &Texts::rateQuestion},
    {"rateYes", &Texts::rateYes},
    {"rateLater", &Texts::rateLater},
    {"policyTitle", &Texts::policyTitle},
    {"policyText", &Texts::policyText},
    {"policyAccept", &Texts::policyAccept},
    {"photoSaved", &Texts::photoSaved},
    {"photoFailed", &Texts::photoFailed},
    {"juiceChooseGlass", &Texts::juiceChooseGlass},
    {"juiceChooseFruit", &Texts::juiceChooseFruit},
    {"juiceChooseTopping", &Texts::juiceChooseTopping},
    {"juiceChooseDecor", &Texts::juiceChooseDecor},
    {"juiceHiddenSlot", &Texts::juiceHiddenSlot},
    {"juiceHintHold", &Texts::juiceHintHold},
    {"juiceHintTap", &Texts::juiceHintTap},
    {"juiceHintEnjoy", &Texts::juiceHintEnjoy},
    {"juiceDone", &Texts::juiceDone},
    {"juiceGlassFull", &Texts::juiceGlassFull},
    {"packageName", &Texts::packageName},
    {"offlineMessage", &Texts::offlineMessage},
    {"offlineSettings", &Texts::offlineSettings},
    {"drinkDelicious", &Texts::drinkDelicious},
    {"drinkAgain", &Texts::drinkAgain},
    {"drinkRecipes", &Texts::drinkRecipes},
    {"noVideo", &Texts::noVideo},
    {"hintPour", &Texts::hintPour},
    {"hintTiltKeys", &Texts::hintTiltKeys},
    {"hintTiltPhone", &Texts::hintTiltPhone},
    {"quitQuestion", &Texts::quitQuestion},
    {"quitYes", &Texts::quitYes},
    {"quitNo", &Texts::quitNo},
    {"storeNotSaved", &Texts::storeNotSaved},
};

}  // namespace

std::span<const std::pair<const char*, Texts::Id>> Texts::Keys() {
    return kKeys;
}

std::string Texts::File(const std::string& folder, game::ELangguage language) {
    return folder + "/" + LanguageSwitch::Code(language) + ".json";
}

const Texts& Texts::Get() {
    return Of(Current());
}

const Texts& Texts::Of(game::ELangguage language) {
    // Any value other than 1 falls back to table 0, so the index stays inside the two tables.
    return sip::PerRunOrDefaults<TextTables>().tables[int(language) == 1 ? 1 : 0];
}

game::ELangguage Texts::Current() {
    return sip::PerRunOrDefaults<TextTables>().current;
}

void Texts::SetCurrent(game::ELangguage language) {
    // A reference taken earlier from Get still points to the previous language's table; call Get
    // again after a change.
    sip::PerRun<TextTables>().current = language;
}

std::string Texts::Load(const std::string& folder) {
    TextTables loaded;
    try {
        for (size_t i = 0; i < std::size(kLanguages); ++i) {
            const std::string file = File(folder, kLanguages[i]);
            ContentJson j = ContentJson::Read(file);
            for (const auto& [key, field] : kKeys) loaded.tables[i].*field = j[key].Text();
            // A key only one table knows is a text that the other language would never show.
            for (const auto& member : j.Members()) {
                const auto& name = member.first;
                if (std::none_of(std::begin(kKeys), std::end(kKeys),
                                 [&](auto& k) { return name == k.first; }))
                    member.second.Fail("not a text of the game");
            }
        }
    } catch (const ContentError& e) {
        // A failure in the second file also drops the first one's texts: the run keeps the tables
        // it had.
        return e.what();
    }
    // A fresh TextTables starts at EN; without this line, loading again while JA is current would
    // switch the run back to EN.
    loaded.current = Current();
    sip::PerRun<TextTables>() = std::move(loaded);
    return {};
}

}  // namespace content::ui
