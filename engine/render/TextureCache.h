#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/SpareNodes.h"

namespace sip {

class Sprite;

// Sprite textures on one renderer, kept while the total stays under a memory budget; the least
// recently used go first. Two kinds:
//  - density steps: rasterised at steps of half an octave of density, so a picture drawn at any
//    size is never scaled by more than about 19% from its texture (sizes in motion, rotated fills);
//  - exact sizes: a picture drawn at the same device size for a few frames in a row is rasterised
//    at exactly that size, so it is copied without any scaling.
class TextureCache {
  public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false;  // every texel has full alpha: it can be drawn without blending
        bool exact = false;   // rasterised at exactly the size asked for
        // The texels that can show (alpha above 0), grown by one for filtering; empty when none do.
        SDL_Rect content{0, 0, 0, 0};
    };

    explicit TextureCache(SDL_Renderer* renderer, size_t budgetBytes = size_t(256) << 20);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A texture of `sprite` for drawing at `density` device pixels per SVG pixel; nullptr only when
    // the renderer refuses a texture.
    SDL_Texture* Get(const Sprite& sprite, float density);
    // A texture for drawing `sprite` over `width` x `height` device pixels: the exact-size one once
    // that size has held for kSteadyFrames frames (and this frame's rasterising allowance is not
    // spent), else the density step's.
    Texture GetSized(const Sprite& sprite, int width, int height);
    // Ends a drawn frame: sizes not asked for lately are forgotten.
    void EndFrame();
    // False: density steps only (what every picture used before exact sizes).
    void SetExactSizes(bool on) { exactSizes_ = on; }
    // Drops every texture (the renderer is going away or was replaced).
    void Clear();
    void SetRenderer(SDL_Renderer* renderer);

    size_t bytes() const { return bytes_; }
    size_t count() const { return entries_.size(); }
    static float BucketDensity(float density);

    static constexpr int kSteadyFrames = 3;
    // New exact sizes rasterised per frame at most; the rest wait for a later frame.
    static constexpr int kExactPerFrame = 4;

  private:
    // (sprite, density step, width, height): a density step has width and height 0; an exact
    // size has step kExactStep.
    using Key = std::tuple<uint64_t, int, int, int>;
    static constexpr int kExactStep = -1000;
    struct Entry {
        Texture texture;
        size_t bytes = 0;
        uint64_t lastUse = 0;
        uint64_t lastFrame = 0;
    };
    struct Candidate {
        uint64_t lastFrame = 0;
        int streak = 0;
    };
    const Entry* Make(const Key& key, SDL_Surface* surface, bool exact);
    void Trim();

    SDL_Renderer* renderer_;
    size_t budget_;
    size_t bytes_ = 0;
    uint64_t clock_ = 0;
    uint64_t frame_ = 1;
    int exactThisFrame_ = 0;
    bool exactSizes_ = true;
    std::map<Key, Entry> entries_;
    using Candidates = std::map<std::tuple<uint64_t, int, int>, Candidate>;
    Candidate& CandidateFor(const Candidates::key_type& key);
    Candidates candidates_;
    // Nodes of forgotten candidates, reused for new ones: a size in motion allocates nothing.
    SpareNodes<Candidates> spareCandidates_;
};

}  // namespace sip
