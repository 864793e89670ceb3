#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace sip {

// Rendered lines of text on one renderer (SDL_ttf), white so that a colour modulation tints them.
// Entries not drawn for a few seconds of frames are dropped; fonts stay open per file and size.
class TextCache {
  public:
    enum class Align { Left, Center, Right };
    struct Text {
        SDL_Texture* texture = nullptr;  // null for empty text or a missing font
        int width = 0, height = 0;       // device pixels
    };

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `fontFile` empty takes the default font; `pixelSize` is the font's pixel height; lines break
    // at '\n' and, when `wrapWidth` > 0, at that many device pixels.
    Text Get(std::string_view utf8, const std::string& fontFile, int pixelSize, int wrapWidth, Align align);
    // The lines Get draws the text in (see LineBreaker); none when the font cannot be opened.
    std::vector<std::string> Lines(std::string_view utf8, const std::string& fontFile, int pixelSize,
                                   int wrapWidth);
    // Ends a frame: entries unused for a while are dropped.
    void EndFrame();
    void Clear();
    void SetRenderer(SDL_Renderer* renderer);

    // DejaVu Sans from fonts-dejavu-core unless changed.
    static void SetDefaultFont(std::string file);
    static const std::string& defaultFont();

  private:
    using Key = std::tuple<std::string, std::string, int, int, int>;
    // Looks an entry up without copying the text: a steady frame's texts allocate nothing.
    using KeyView = std::tuple<std::string_view, std::string_view, int, int, int>;
    // Orders keys and views alike. std::less<> would compare the two tuple types directly, which
    // clang 14 with libstdc++ 12 (the fuzz build) cannot.
    struct KeyLess {
        using is_transparent = void;
        static KeyView View(const Key& k) {
            return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), std::get<4>(k)};
        }
        static const KeyView& View(const KeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
    };
    struct Entry {
        Text text;
        uint64_t lastFrame = 0;
    };
    void* Font(const std::string& file, int pixelSize);  // TTF_Font
    static std::vector<std::string> Break(void* font, std::string_view utf8, int wrapWidth);

    SDL_Renderer* renderer_;
    bool ttfStarted_ = false;
    uint64_t frame_ = 0;
    std::map<Key, Entry, KeyLess> entries_;
    std::map<std::pair<std::string, int>, void*> fonts_;
    std::set<std::string> reportedFonts_;  // fonts that failed to open, warned about once
};

}  // namespace sip
