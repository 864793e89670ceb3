/*
 * Resolves font family names from a settings file to installed font files, one per language and
 * role, with a text scale per language. Load builds a complete table and stores it for the run;
 * File and Scale read that table, or the defaults, empty paths and a scale of 1, when no Load has
 * succeeded.
 */
#include "content/ui/Fonts.h"

#include "content/kit/ContentError.h"
#include "content/kit/ContentJson.h"
#include "engine/core/Log.h"
#include "engine/core/PerRun.h"
#include "engine/render/FontLookup.h"

namespace content::ui {
namespace {

struct FontFiles {
    // A constructor rather than member initialisers: clang 14 (the fuzz build) crashes on the
    // latter in a static const instance.
    FontFiles() : scale{1.0f, 1.0f} {}
    std::string files[2][2];  // [language][role]
    float scale[2];
};

// Tries the families in order and returns the first file the lookup finds for mustDraw. An empty
// list is a settings error, while a list with nothing installed only logs a warning and returns
// fallback, which may itself be empty.
std::string FirstInstalled(const sip::FontLookup& lookup, const ContentJson& families,
                           const std::string& mustDraw, const std::string& fallback,
                           const std::string& what) {
    std::string tried;
    const std::vector<ContentJson> names = families.Items();
    if (names.empty()) families.Fail("names no font family");
    for (const ContentJson& family : names) {
        const std::string name = family.Text();
        if (std::string file = lookup.Find(name, mustDraw); !file.empty()) return file;
        tried += (tried.empty() ? "" : ", ") + name;
    }
    sip::Log::Warning("Fonts: no font of " + tried + " is installed for " + what + "; using " +
                      (fallback.empty() ? std::string("the default font") : fallback));
    return fallback;
}

}  // namespace

std::string Fonts::Load(const std::string& file) {
    FontFiles found;
    try {
        const ContentJson settings = ContentJson::Read(file);
        const std::string fallbackFamily = settings["fallback"].Text();
        const sip::FontLookup lookup;
        // Looked up without mustDraw, so the fallback isn't checked against either language's
        // characters.
        const std::string fallback = lookup.Find(fallbackFamily);
        const ContentJson languages = settings["languages"];
        // Plain tables rather than structured bindings over braced lists: clang 14 (the fuzz
        // build) crashes on those.
        struct LanguageEntry {
            const char* code;
            game::ELangguage language;
        };
        struct RoleEntry {
            const char* key;
            FontRole role;
        };
        static constexpr LanguageEntry kLanguageEntries[] = {{"en", game::ELangguage::EN},
                                                             {"ja", game::ELangguage::JA}};
        static constexpr RoleEntry kRoleEntries[] = {{"display", FontRole::Display},
                                                     {"text", FontRole::Text}};
        for (const LanguageEntry& l : kLanguageEntries) {
            const ContentJson entry = languages[l.code];
            const std::string mustDraw = entry["mustDraw"].Text();
            // The enum values index the arrays directly, so they must stay 0 and 1.
            found.scale[int(l.language)] = entry["scale"].Positive();
            for (const RoleEntry& r : kRoleEntries)
                found.files[int(l.language)][int(r.role)] = FirstInstalled(
                    lookup, entry[r.key], mustDraw, fallback, std::string(l.code) + " " + r.key + " texts");
        }
    } catch (const ContentError& e) {
        // The stored table stays as it was, since found is only a local until the move below. The
        // caller gets the error's text; an empty string means success.
        return e.what();
    }
    sip::PerRun<FontFiles>() = std::move(found);
    return {};
}

// An enum value other than 1 folds to index 0, so an unexpected one reads the first entry instead
// of running past the array. The reference points into the stored table, so copy the string if it
// must outlast another Load.
const std::string& Fonts::File(FontRole role, game::ELangguage language) {
    return sip::PerRunOrDefaults<FontFiles>().files[int(language) == 1 ? 1 : 0][int(role) == 1 ? 1 : 0];
}

float Fonts::Scale(game::ELangguage language) {
    return sip::PerRunOrDefaults<FontFiles>().scale[int(language) == 1 ? 1 : 0];
}

}  // namespace content::ui
