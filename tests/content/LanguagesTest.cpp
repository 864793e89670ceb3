/*
 * Checks the game's texts in English and Japanese from the JSON tables through to what the scenes
 * display. The tables' keys are compared with `Texts::Keys()`, whose member pointers then fetch
 * each loaded text through `Texts::Of`. Broken tables and font settings are tried on a mirror of
 * the content, which an environment variable selects before `LoadGameContent` runs. Scene tests
 * load the content, choose a language, boot the scene and only then compare each `Text` with its
 * table entry and font file. The language is shared state, so those tests set it themselves first.
 */
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "content/GameContent.h"
#include "content/scenes/HomeScene.h"
#include "content/scenes/LoadingScene.h"
#include "content/ui/Fonts.h"
#include "content/ui/LanguageSwitch.h"
#include "content/ui/Texts.h"
#include "content/ui/TranslatedText.h"
#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/render/FontLookup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/core/Services.h"
#include "support/ContentMirror.h"

using content::ui::FontRole;
using content::ui::Fonts;
using content::ui::LanguageSwitch;
using content::ui::Texts;
using content::ui::TranslatedText;
using game::ELangguage;

namespace {

// The loops over languages run through this list, so a language not named here gets no table or
// glyph check.
constexpr ELangguage kBoth[] = {ELangguage::EN, ELangguage::JA};

// Top-level keys only. A missing or malformed file makes the parser throw, which fails the calling
// test instead of giving an empty set.
std::set<std::string> KeysOf(const std::string& file) {
    std::ifstream in(file);
    std::set<std::string> keys;
    const nlohmann::json table = nlohmann::json::parse(in);
    for (auto& [key, value] : table.items()) keys.insert(key);
    return keys;
}

// Code points of a UTF-8 text (the shipped tables are valid UTF-8; the content kit reads them).
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        // Unsigned, because where `char` is signed a lead byte such as 0xE3 would be negative and
        // pass for ASCII.
        unsigned char c = s[i];
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask strips the length bits from the lead byte, and each following byte adds six
        // bits. For あ, bytes E3 81 82: n is 3, E3 & 0F gives 3, then 3 << 6 | 1 is 0xC1, and 0xC1
        // << 6 | 2 is 0x3042.
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The shipped JSON file with each pointer's value set (added when missing) or, when discarded, removed.
void Edit(testsupport::ContentMirror& mirror, const std::string& relative,
          const std::vector<std::pair<std::string, nlohmann::json>>& edits) {
    std::ifstream in(content::ContentDir() + "/" + relative);
    nlohmann::json doc = nlohmann::json::parse(in);
    // Edits apply in order to one document. For `/rateLater` the parent pointer is the root and
    // `back()` is the key to erase; erasing a key that is absent changes nothing.
    for (const auto& [pointer, value] : edits) {
        const nlohmann::json::json_pointer at(pointer);
        if (value.is_discarded())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = value;
    }
    mirror.Write(relative, doc.dump(2));
}

// Points the content at a mirror for one scope.
struct MirroredContent {
    testsupport::ContentMirror mirror;
    // The member is built before this body runs, so the root exists when the variable is set; the
    // destructor's body clears the variable before the mirror goes.
    MirroredContent() { ::setenv("SIP_CONTENT_DIR", mirror.root().c_str(), 1); }
    ~MirroredContent() { ::unsetenv("SIP_CONTENT_DIR"); }
};

TEST(Languages, EveryTableHoldsEveryKeyAndNothingElse) {
    std::set<std::string> expected;
    for (const auto& [key, field] : Texts::Keys()) expected.insert(key);
    const std::string folder = content::ContentDir() + "/data/texts";
    // Set equality fails both ways, on a key the table lacks and on one the game does not know.
    for (ELangguage language : kBoth) EXPECT_EQ(KeysOf(Texts::File(folder, language)), expected);

    sip::Engine engine;
    ASSERT_EQ(content::LoadGameContent(), "");
    for (const auto& [key, field] : Texts::Keys())
        for (ELangguage language : kBoth) EXPECT_FALSE((Texts::Of(language).*field).empty()) << key;
    // Filled fields alone would not notice one table being loaded for both languages; differing
    // titles do.
    EXPECT_NE(Texts::Of(ELangguage::JA).title, Texts::Of(ELangguage::EN).title);
}

TEST(Languages, ATableMissingOrAddingAKeyStopsTheStartInOneLine) {
    struct Case {
        const char* table;
        std::string pointer;
        nlohmann::json value;
        std::string error;  // after "content error: FILE: "
    };
    // Cannot come from parsed JSON text as an ordinary value, so `Edit` can take it as the order
    // to remove a key.
    const nlohmann::json removed(nlohmann::json::value_t::discarded);
    const Case cases[] = {
        {"ja", "/rateLater", removed, "field 'rateLater': missing"},
        {"ja", "/policyText", 7, "field 'policyText': not a text"},
        {"en", "/rateMaybe", "Maybe", "field 'rateMaybe': not a text of the game"},
        {"ja", "/titel", "x", "field 'titel': not a text of the game"},
    };
    // Engine and mirror are new for each case, so one case's broken table cannot cause the next
    // one's error.
    for (const Case& c : cases) {
        sip::Engine engine;
        MirroredContent m;
        const std::string file = std::string("data/texts/") + c.table + ".json";
        Edit(m.mirror, file, {{c.pointer, c.value}});
        EXPECT_EQ(content::LoadGameContent(), "content error: " + m.mirror.File(file) + ": " + c.error);
    }
}

TEST(Languages, TheFlagWinsThenTheSavedChoiceThenTheLocale) {
    struct Case {
        const char* flag;
        const char* saved;  // nullptr: never chosen
        const char* lang;   // nullptr: LANG unset
        ELangguage expected;
    };
    // The flag, when not empty, beats the rest. `jav_ID` begins with the same two letters as
    // `ja_JP`, so a bare prefix comparison would choose wrongly.
    const Case cases[] = {
        {"", nullptr, nullptr, ELangguage::EN},
        {"", nullptr, "ja_JP.UTF-8", ELangguage::JA},
        {"", nullptr, "ja", ELangguage::JA},
        {"", nullptr, "ja_JP@cjknarrow", ELangguage::JA},
        {"", nullptr, "en_GB.UTF-8", ELangguage::EN},
        {"", nullptr, "de_DE.UTF-8", ELangguage::EN},
        {"", nullptr, "C", ELangguage::EN},
        {"", nullptr, "jav_ID", ELangguage::EN},  // Javanese, not Japanese
        {"", "en", "ja_JP.UTF-8", ELangguage::EN},
        {"", "ja", "en_US.UTF-8", ELangguage::JA},
        {"", "klingon", "ja_JP.UTF-8", ELangguage::JA},  // a broken saved value is no choice
        {"en", "ja", "ja_JP.UTF-8", ELangguage::EN},
        {"ja", "en", nullptr, ELangguage::JA},
    };
    for (const Case& c : cases) {
        sip::PreferenceStore store;
        store.Open("");
        if (c.saved) store.SetString(LanguageSwitch::kPrefKey, c.saved);
        // The null pointers are swapped for "-" in the message, since streaming a null `const
        // char*` is undefined.
        EXPECT_EQ(LanguageSwitch::Choose(c.flag, store, c.lang), c.expected)
            << c.flag << " / " << (c.saved ? c.saved : "-") << " / " << (c.lang ? c.lang : "-");
    }
}

TEST(Fonts, FamiliesAreFoundByNameAndAFaceWithoutTheLanguagesGlyphsDoesNotCount) {
    const sip::FontLookup fonts;
    EXPECT_NE(fonts.Find("DejaVu Sans"), "");
    EXPECT_NE(fonts.Find("dejavusans"), "");  // fontconfig's way of comparing names
    EXPECT_EQ(fonts.Find("No Such Family Anywhere"), "");
    EXPECT_EQ(fonts.Find(""), "");
    // The second argument is a sample the face must be able to draw: the family is installed, yet
    // it counts as not found for あ.
    EXPECT_EQ(fonts.Find("DejaVu Sans", "あ"), "");
    EXPECT_NE(fonts.Find("DejaVu Sans", "Sip"), "");
    EXPECT_NE(fonts.Find("DejaVu Sans:bold"), fonts.Find("DejaVu Sans"));
}

TEST(Fonts, AFamilyThatIsNotInstalledGivesWayToTheNextThenToTheFallbackWithAWarning) {
    sip::HeadlessHarness h;
    {
        // The mirror is gone before the checks below, so they rely on the font settings having
        // been taken in by the load.
        MirroredContent m;
        Edit(m.mirror, "settings/fonts.json",
             {{"/languages/en/display", nlohmann::json::array({"No Such Family", "DejaVu Sans"})},
              {"/languages/ja/text", nlohmann::json::array({"No Such Family"})}});
        ASSERT_EQ(content::LoadGameContent(), "");
    }
    // Plays two parts: the second family listed for English display, and the fallback once the
    // Japanese list runs out. The fallback is used even though this face has no あ.
    const std::string dejavu = sip::FontLookup().Find("DejaVu Sans");
    EXPECT_EQ(Fonts::File(FontRole::Display, ELangguage::EN), dejavu);
    EXPECT_EQ(Fonts::File(FontRole::Text, ELangguage::JA), dejavu);
    auto logged = [&](const std::string& part) {
        return std::any_of(h.log().lines().begin(), h.log().lines().end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(logged("Fonts: no font of No Such Family is installed for ja text texts; using " + dejavu));
    // Moving on to a later family in the list is normal and gives no warning; only an exhausted
    // list does.
    EXPECT_FALSE(logged("for en display"));
}

// Every character of every table is drawn by its language's faces, so no text shows boxes.
TEST(Fonts, TheShippedFacesDrawEveryCharacterOfTheirLanguage) {
    sip::Engine engine;
    ASSERT_EQ(content::LoadGameContent(), "");
    ASSERT_EQ(TTF_Init(), 0);
    for (ELangguage language : kBoth)
        for (FontRole role : {FontRole::Display, FontRole::Text}) {
            const std::string& file = Fonts::File(role, language);
            ASSERT_NE(file, "") << int(language);
            TTF_Font* font = TTF_OpenFont(file.c_str(), 24);
            ASSERT_TRUE(font) << file;
            // Line breaks are skipped, as they are never drawn and a face need not have a glyph
            // for them.
            for (const auto& [key, field] : Texts::Keys())
                for (char32_t c : CodePoints(Texts::Of(language).*field))
                    if (c != '\n') {
                        EXPECT_TRUE(TTF_GlyphIsProvided32(font, c))
                            << file << " " << key << " U+" << std::hex << unsigned(c);
                    }
            TTF_CloseFont(font);
        }
    EXPECT_NE(Fonts::File(FontRole::Display, ELangguage::EN), Fonts::File(FontRole::Text, ELangguage::EN));
    TTF_Quit();
}

// Every Text of the loaded scenes with words in it is one of the table's, shown in its language's
// face; at least `atLeast` of them. Counts and other figures belong to no language.
void ExpectEveryTextTranslated(sip::Engine& engine, ELangguage language, size_t atLeast) {
    // Counted so that a scene with no translated texts, where the loop checks nothing, still
    // fails.
    size_t translated = 0;
    for (sip::Text* t : engine.FindObjectsOfType<sip::Text>(true)) {
        auto* tr = t->gameObject()->GetComponent<TranslatedText>();
        if (!tr) {
            // A text without `TranslatedText` may hold only these characters: "3/10" passes, "x3"
            // fails on its letter, and an empty text passes.
            EXPECT_EQ(t->text.find_first_not_of("0123456789 +-%/:.,"), std::string::npos)
                << t->gameObject()->name() << ": '" << t->text << "' is in no table";
            continue;
        }
        ++translated;
        // A null member pointer means the words come from an item rather than the table, so
        // `nameOf` must then lead to one.
        if (!tr->text) {
            // A recipe's name, from the catalogue.
            ASSERT_TRUE(tr->nameOf && tr->nameOf->GetBobaItemData()) << t->gameObject()->name();
            EXPECT_EQ(t->text, tr->nameOf->GetBobaItemData()->title.at(LanguageSwitch::Code(language)));
        } else {
            EXPECT_EQ(t->text, Texts::Of(language).*(tr->text)) << t->gameObject()->name();
        }
        EXPECT_EQ(t->font, Fonts::File(tr->role, language)) << t->gameObject()->name();
    }
    EXPECT_GE(translated, atLeast);
}

// The home scene in either language: every text a player can read is one of the table's, in its
// language's face, and the language button turns every one at once and saves the choice.
TEST(Languages, EveryTextOfTheHomeSceneIsTranslatedAndTheButtonTurnsThemAllAtOnce) {
    sip::HeadlessHarness h;
    h.engine().AddSystem<sdk::Services>(sdk::ServicesConfig{}).SetNetworkProbe([] { return true; });
    ASSERT_EQ(content::LoadGameContent(), "");
    // Fixes the starting language, so the result does not depend on the locale of the machine
    // running the test.
    LanguageSwitch::Use(ELangguage::EN);
    h.Boot("Home", content::BuildHomeScene);
    h.Step(2);
    auto& store = sip::PreferenceStore::Current();
    // Taken after the boot and its first steps, so whatever they store is already in it.
    const auto before = store.values();

    auto expectAll = [&](ELangguage language) { ExpectEveryTextTranslated(h.engine(), language, 15); };
    expectAll(ELangguage::EN);

    sip::Button* button = nullptr;
    for (sip::Button* b : h.engine().FindObjectsOfType<sip::Button>(true))
        if (b->gameObject()->name() == "LanguageButton") button = b;
    ASSERT_TRUE(button);
    // No `Step` follows the click, so the texts, their fonts and the saved choice must all change
    // within `Click` itself.
    button->Click();
    expectAll(ELangguage::JA);
    EXPECT_EQ(store.GetString(LanguageSwitch::kPrefKey), "ja");
    button->Click();
    expectAll(ELangguage::EN);
    EXPECT_EQ(store.GetString(LanguageSwitch::kPrefKey), "en");
    // Nothing but the new key changed.
    auto after = store.values();
    // Only the later copy loses the key. The comparison therefore also fails if the key was
    // already stored before the first click.
    after.erase(LanguageSwitch::kPrefKey);
    EXPECT_EQ(after, before);
}

TEST(Languages, TheLoadingScreenIsTranslatedToo) {
    sip::HeadlessHarness h;
    ASSERT_EQ(content::LoadGameContent(), "");
    // Chosen before the boot, so the scene is built in Japanese; the later `Use` then turns the
    // texts already on screen, with no button involved.
    LanguageSwitch::Use(ELangguage::JA);
    h.Boot("Loading", content::BuildLoadingScene);
    h.Step();
    ExpectEveryTextTranslated(h.engine(), ELangguage::JA, 4);
    LanguageSwitch::Use(ELangguage::EN);
    ExpectEveryTextTranslated(h.engine(), ELangguage::EN, 4);
}

}  // namespace
