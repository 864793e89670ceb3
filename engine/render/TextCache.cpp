/*
 * Renders strings to white textures and keeps them in a map keyed by text, resolved font file,
 * clamped size, wrap width and alignment. On a miss, Get opens the font through Font, splits the
 * text with Break, renders one surface and stores the texture. EndFrame advances the frame counter
 * that ages the entries, so it belongs once at the end of a frame. The cache owns the textures it
 * hands out: a pointer from Get is good until Clear, SetRenderer or the EndFrame that drops its
 * entry.
 */
#include "engine/render/TextCache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/LineBreaker.h"

namespace sip {
namespace {
std::string& DefaultFont() {
    static std::string file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    return file;
}
// An entry last used in frame 10 is dropped by the EndFrame that moves the counter to 251, as 241
// > 240.
constexpr uint64_t kKeepFrames = 240;
}  // namespace

// Entries are keyed by the resolved file, so texts cached under the previous default are not
// returned for the new one; they age out.
void TextCache::SetDefaultFont(std::string file) {
    DefaultFont() = std::move(file);
}
const std::string& TextCache::defaultFont() {
    return DefaultFont();
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        Log::Warning(std::string("Text: cannot start the font library (") + TTF_GetError() + ")");
        return;
    }
    // Without this flag Font opens nothing and Get returns empty texts, and the destructor skips
    // TTF_Quit.
    ttfStarted_ = true;
}

TextCache::~TextCache() {
    Clear();
    // Fonts have to be closed while the font library is still running, hence before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(font));
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

void TextCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.text.texture) SDL_DestroyTexture(e.text.texture);
    entries_.clear();
}

void TextCache::SetRenderer(SDL_Renderer* renderer) {
    // Textures belong to the renderer that made them, so they go before the pointer changes; fonts
    // do not depend on it and stay open.
    Clear();
    renderer_ = renderer;
}

void* TextCache::Font(const std::string& file, int pixelSize) {
    auto key = std::make_pair(file, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = ttfStarted_ ? TTF_OpenFont(file.c_str(), pixelSize) : nullptr;
    if (!font && reportedFonts_.insert(file).second)
        Log::Warning("Text: cannot open font " + file + " (" + TTF_GetError() + ")");
    // A failed open is stored as null too, so a missing file is tried once per size rather than on
    // each request.
    fonts_[key] = font;
    return font;
}

TextCache::Text TextCache::Get(std::string_view utf8, const std::string& fontFile, int pixelSize,
                               int wrapWidth, Align align) {
    if (utf8.empty() || pixelSize <= 0) return {};
    // Clamped before the key is built: sizes 1024 and 2000 share one entry.
    pixelSize = std::min(pixelSize, 1024);
    const std::string& file = fontFile.empty() ? DefaultFont() : fontFile;
    // Must hold the same values in the same order as the Key stored below, or lookups would miss;
    // wrap widths -5 and 0 both become 0.
    const KeyView view{utf8, file, pixelSize, std::max(0, wrapWidth), int(align)};
    if (auto it = entries_.find(view); it != entries_.end()) {
        it->second.lastFrame = frame_;
        return it->second.text;
    }
    StartupTrace::Scope timed(StartupTrace::Part::Text);
    Text text;
    if (auto* font = static_cast<TTF_Font*>(Font(file, pixelSize))) {
        TTF_SetFontWrappedAlign(font, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                               : TTF_WRAPPED_ALIGN_RIGHT);
        // Our own line breaks (the font library's know no Japanese rules); width 0 then renders
        // the lines as they are, each aligned.
        std::string s;
        for (const std::string& line : Break(font, utf8, wrapWidth)) {
            s += line;
            s += '\n';
        }
        // The lines "a" and "b" give "a\nb"; a newline left at the end would add to the rendered
        // height.
        if (!s.empty()) s.pop_back();
        SDL_Surface* surface =
            s.empty() ? nullptr : TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        if (surface) {
            text.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            text.width = surface->w;
            text.height = surface->h;
            SDL_FreeSurface(surface);
            if (text.texture) {
                SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(text.texture, SDL_ScaleModeLinear);
            }
        }
    }
    // Failures are stored as well, with a null texture, so a text that cannot be drawn is not
    // rendered again while it keeps being asked for.
    entries_[Key{std::string(utf8), file, pixelSize, std::max(0, wrapWidth), int(align)}] = {text, frame_};
    return text;
}

std::vector<std::string> TextCache::Break(void* font, std::string_view utf8, int wrapWidth) {
    auto* f = static_cast<TTF_Font*>(font);
    std::string run;
    return BreakLines(utf8, wrapWidth, [&](std::string_view part) {
        // SDL_ttf needs a terminated string, which a view does not promise; one buffer serves all
        // the measurements. A part that cannot be measured counts as 0 wide.
        run.assign(part);
        int w = 0, h = 0;
        return TTF_SizeUTF8(f, run.c_str(), &w, &h) == 0 ? w : 0;
    });
}

std::vector<std::string> TextCache::Lines(std::string_view utf8, const std::string& fontFile, int pixelSize,
                                          int wrapWidth) {
    // The same guards, default font and size clamp as in Get, so both break the text alike.
    if (utf8.empty() || pixelSize <= 0) return {};
    auto* font = static_cast<TTF_Font*>(Font(fontFile.empty() ? DefaultFont() : fontFile, std::min(pixelSize, 1024)));
    return font ? Break(font, utf8, wrapWidth) : std::vector<std::string>{};
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastFrame > kKeepFrames) {
            if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sip
