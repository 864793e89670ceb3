#include "engine/render/FontLookup.h"

#include <SDL2/SDL_ttf.h>

#include <cctype>
#include <filesystem>
#include <vector>

namespace sip {
namespace {

// The page bundles its font files under the folder where Debian's font packages put them; their
// families and styles are read from the files themselves, as fontconfig would.
constexpr const char* kFontFolder = "/usr/share/fonts";

struct Face {
    std::string file;
    std::string family;  // folded
    bool bold = false;
};
using Faces = std::vector<Face>;

std::string Folded(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

Faces ReadFaces() {
    Faces faces;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(kFontFolder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file(ec) || (ext != ".ttf" && ext != ".otf")) continue;
        TTF_Font* font = TTF_OpenFont(it->path().c_str(), 12);
        if (!font) continue;
        const char* family = TTF_FontFaceFamilyName(font);
        const char* style = TTF_FontFaceStyleName(font);
        faces.push_back({it->path().string(), Folded(family ? family : ""),
                         style && Folded(style).find("bold") != std::string::npos});
        TTF_CloseFont(font);
    }
    return faces;
}

// One code point of UTF-8 from `s` at `i`, or -1 when the text is broken there.
long NextCodePoint(std::string_view s, size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    int extra = lead < 0x80           ? 0
                : (lead >> 5) == 0x6  ? 1
                : (lead >> 4) == 0xe  ? 2
                : (lead >> 3) == 0x1e ? 3
                                      : -1;
    if (extra < 0) return -1;
    long c = extra == 0 ? lead : lead & (0x3f >> extra);
    for (; extra > 0; --extra, ++i) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 0x2) return -1;
        c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3f);
    }
    return c;
}

bool Draws(const std::string& file, std::string_view utf8) {
    if (utf8.empty()) return true;
    TTF_Font* font = TTF_OpenFont(file.c_str(), 12);
    if (!font) return false;
    bool all = true;
    for (size_t i = 0; all && i < utf8.size();) {
        const long c = NextCodePoint(utf8, i);
        all = c >= 0 && TTF_GlyphIsProvided32(font, Uint32(c));
    }
    TTF_CloseFont(font);
    return all;
}

}  // namespace

FontLookup::FontLookup() {
    if (TTF_Init() != 0) {
        config_ = nullptr;
        return;
    }
    config_ = new Faces(ReadFaces());
}

FontLookup::~FontLookup() {
    if (!config_) return;
    delete static_cast<Faces*>(config_);
    TTF_Quit();
}

std::string FontLookup::Find(const std::string& family, std::string_view mustDraw) const {
    if (family.empty() || !config_) return {};
    // "Family:style" as fontconfig writes it; a face of the family in another weight is the
    // nearest match when the wanted one is not there.
    const size_t colon = family.find(':');
    const std::string wanted = Folded(family.substr(0, colon));
    const bool bold =
        colon != std::string::npos && Folded(family.substr(colon)).find("bold") != std::string::npos;
    const Face* best = nullptr;
    for (const Face& face : *static_cast<const Faces*>(config_)) {
        if (face.family != wanted) continue;
        if (!best || (face.bold == bold && best->bold != bold)) best = &face;
    }
    if (!best || !Draws(best->file, mustDraw)) return {};
    return best->file;
}

}  // namespace sip
