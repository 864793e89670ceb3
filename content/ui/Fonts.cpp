/*
 * Resolves font families from a settings file to installed font files, once per language and role,
 * and keeps the result for the run. Load fills a local table and stores it only when the whole
 * file has been read; File and Scale then only index that table. A missing font is a warning with
 * a substitute, while a bad settings file is returned as an error text.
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
    // Both arrays are indexed by the enums' integer values, which must therefore stay 0 and 1.
    std::string files[2][2];  // [language][role]
    float scale[2] = {1.0f, 1.0f};
};

// Stops at the first family that can draw mustDraw. The names tried are gathered only for the
// warning, which is logged just when none of them fits.
std::string FirstInstalled(const sip::FontLookup& lookup, const ContentJson& families,
                           const std::string& mustDraw, const std::string& fallback,
                           const std::string& what) {
    std::string tried;
    for (const ContentJson& family : families.Items()) {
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
        // Looked up once, without a mustDraw text, and shared by both languages and both roles.
        const std::string fallback = lookup.Find(fallbackFamily);
        const ContentJson languages = settings["languages"];
        for (auto [code, language] :
             {std::pair{"en", game::ELangguage::EN}, std::pair{"ja", game::ELangguage::JA}}) {
            const ContentJson entry = languages[code];
            const std::string mustDraw = entry["mustDraw"].Text();
            found.scale[int(language)] = entry["scale"].Positive();
            for (auto [key, role] :
                 {std::pair{"display", FontRole::Display}, std::pair{"text", FontRole::Text}})
                found.files[int(language)][int(role)] = FirstInstalled(
                    lookup, entry[key], mustDraw, fallback, std::string(code) + " " + key + " texts");
        }
    } catch (const ContentError& e) {
        return e.what();
    }
    // Reached only when nothing threw, so a failed Load leaves the stored fonts as they were.
    sip::PerRun<FontFiles>() = std::move(found);
    return {};
}

const std::string& Fonts::File(FontRole role, game::ELangguage language) {
    // Any value other than 1 selects entry 0, which keeps the index in bounds.
    return sip::PerRunOrDefaults<FontFiles>().files[int(language) == 1 ? 1 : 0][int(role) == 1 ? 1 : 0];
}

float Fonts::Scale(game::ELangguage language) {
    return sip::PerRunOrDefaults<FontFiles>().scale[int(language) == 1 ? 1 : 0];
}

}  // namespace content::ui
