/*
 * Asks fontconfig for its best match to a family pattern and accepts the answer only after
 * checking it. Find() parses the pattern, notes the wanted family, lets fontconfig substitute and
 * match, then tests the face by name and by characters before returning its path. A step that
 * fails gives an empty string.
 */
#include "engine/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <memory>

namespace sip {
namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

std::string Folded(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Fontconfig compares family names ignoring case and blanks.
bool HasFamily(FcPattern* face, const std::string& wanted) {
    FcChar8* family = nullptr;
    // A face can carry several family names, so each index is tried until fontconfig has no more.
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (Folded(reinterpret_cast<const char*>(family)) == Folded(wanted)) return true;
    return false;
}

// Steps through the text by code point, moving on by the bytes each one used. Malformed UTF-8
// counts as not drawable, and a face without a character set passes only for empty text.
bool Draws(FcPattern* face, std::string_view utf8) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(face, FC_CHARSET, 0, &chars) != FcResultMatch) return utf8.empty();
    const auto* p = reinterpret_cast<const FcChar8*>(utf8.data());
    int left = int(utf8.size());
    while (left > 0) {
        FcChar32 c = 0;
        int used = FcUtf8ToUcs4(p, &c, left);
        if (used <= 0) return false;
        if (!FcCharSetHasChar(chars, c)) return false;
        p += used;
        left -= used;
    }
    return true;
}

}  // namespace

FontLookup::FontLookup() : config_(FcInitLoadConfigAndFonts()) {}

FontLookup::~FontLookup() {
    if (config_) FcConfigDestroy(static_cast<FcConfig*>(config_));
}

std::string FontLookup::Find(const std::string& family, std::string_view mustDraw) const {
    auto* config = static_cast<FcConfig*>(config_);
    if (family.empty() || !config) return {};
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
    if (!pattern) return {};
    FcChar8* wantedFamily = nullptr;
    if (FcPatternGetString(pattern.get(), FC_FAMILY, 0, &wantedFamily) != FcResultMatch) return {};
    // Copied before the substitution below, which can add other families to the pattern.
    const std::string wanted = reinterpret_cast<const char*>(wantedFamily);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern face(FcFontMatch(config, pattern.get(), &result));
    if (!face || !HasFamily(face.get(), wanted) || !Draws(face.get(), mustDraw)) return {};
    FcChar8* file = nullptr;
    if (FcPatternGetString(face.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
    // The path belongs to the face, so it is copied into the returned string before the face is
    // destroyed.
    return reinterpret_cast<const char*>(file);
}

}  // namespace sip
