#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <utility>

namespace sip {

class Sprite;

// Sprite textures on one renderer, rasterised at steps of half an octave of density (so a picture
// drawn at any size is never scaled by more than about 19% from its texture), kept while the total
// stays under a memory budget; the least recently used go first.
class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer, size_t budgetBytes = size_t(256) << 20);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A texture of `sprite` for drawing at `density` device pixels per SVG pixel; nullptr only when
    // the renderer refuses a texture.
    SDL_Texture* Get(const Sprite& sprite, float density);
    // Drops every texture (the renderer is going away or was replaced).
    void Clear();
    void SetRenderer(SDL_Renderer* renderer);

    size_t bytes() const { return bytes_; }
    size_t count() const { return entries_.size(); }
    static float BucketDensity(float density);

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };
    void Trim();

    SDL_Renderer* renderer_;
    size_t budget_;
    size_t bytes_ = 0;
    uint64_t clock_ = 0;
    std::map<std::pair<uint64_t, int>, Entry> entries_;
};

}  // namespace sip
