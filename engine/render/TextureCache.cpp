/*
 * Turns sprites into SDL textures on demand and keeps them in one map, keyed by sprite and either
 * a density step or an exact pixel size. A request looks its key up first; on a miss the sprite is
 * rasterised, and Make uploads it, counts its bytes and lets Trim evict down to the budget.
 * Requests advance clock_, which orders evictions; EndFrame advances frame_, which size streaks
 * and sweeps are measured in, so it has to run once per drawn frame.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace sip {
namespace {
// Step k stands for density 2^(k/2). The 0.3 lets a step serve densities up to about 11% above its
// own: 1.1 gives ceil(-0.03) = 0, density 1, while 1.2 gives ceil(0.23) = 1, density 1.41. The
// clamp keeps densities within 1/32 to 16.
int BucketOf(float density) {
    // Written as a negation so that NaN, like zero and negatives, takes step 0 instead of reaching
    // log2.
    if (!(density > 0.0f)) return 0;
    return std::clamp(int(std::ceil(2.0f * std::log2(density) - 0.3f)), -10, 8);
}

// Whether every texel is opaque, and the box of those that are not fully transparent.
void Coverage(const SDL_Surface* s, bool& opaque, SDL_Rect& content) {
    opaque = true;
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const uint32_t a = row[x] >> 24;
            if (a != 0xFFu) opaque = false;
            if (a == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    if (x1 < 0) {
        content = {0, 0, 0, 0};
        return;
    }
    // A lone visible texel at (0, 3) of an 8 x 8 surface gives {0, 2, 2, 3}: the margin stops at
    // the edges.
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(s->w - 1, x1 + 1);
    y1 = std::min(s->h - 1, y1 + 1);
    content = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Entries not drawn for this many frames go at the next sweep (a few seconds at 120 Hz).
constexpr uint64_t kForgetFrames = 600;
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {}

TextureCache::~TextureCache() {
    Clear();
}

float TextureCache::BucketDensity(float density) {
    return std::exp2(float(BucketOf(density)) * 0.5f);
}

void TextureCache::Clear() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture.texture);
    entries_.clear();
    candidates_.clear();
    bytes_ = 0;
}

void TextureCache::SetRenderer(SDL_Renderer* renderer) {
    // Must come before the switch, while the old renderer still exists, since SDL destroys a
    // renderer's textures along with it.
    Clear();
    renderer_ = renderer;
}

// Takes ownership of `surface` and frees it on success and failure alike, so Coverage has to read
// the pixels first. A refused texture is not stored, and the next request tries again. Callers
// look `key` up beforehand; replacing an entry here would leak its texture and count its bytes
// twice.
const TextureCache::Entry* TextureCache::Make(const Key& key, SDL_Surface* surface, bool exact) {
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Entry e;
    e.texture = {texture, surface->w, surface->h, false, exact};
    Coverage(surface, e.texture.opaque, e.texture.content);
    e.bytes = size_t(surface->w) * size_t(surface->h) * 4;
    e.lastUse = clock_;
    e.lastFrame = frame_;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    auto [it, inserted] = entries_.insert_or_assign(key, e);
    bytes_ += e.bytes;
    Trim();
    // Trim spares what this call used, so the entry is still there.
    return &it->second;
}

SDL_Texture* TextureCache::Get(const Sprite& sprite, float density) {
    int bucket = BucketOf(density);
    Key key{sprite.uid(), bucket, 0, 0};
    ++clock_;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = clock_;
        it->second.lastFrame = frame_;
        return it->second.texture.texture;
    }
    const Entry* e = Make(key, sprite.Rasterize(std::exp2(float(bucket) * 0.5f)), false);
    return e ? e->texture.texture : nullptr;
}

TextureCache::Texture TextureCache::GetSized(const Sprite& sprite, int width, int height) {
    glm::vec2 px = sprite.pixelSize();
    float density = std::max(float(width) / std::max(px.x, 1e-3f), float(height) / std::max(px.y, 1e-3f));
    // Beyond what Rasterize makes, or too small to matter: the density steps serve.
    bool exactable =
        exactSizes_ && !sprite.white() && width >= 1 && height >= 1 && width <= 4096 && height <= 4096;
    if (exactable) {
        ++clock_;
        Key key{sprite.uid(), kExactStep, width, height};
        if (auto it = entries_.find(key); it != entries_.end()) {
            it->second.lastUse = clock_;
            it->second.lastFrame = frame_;
            return it->second.texture;
        }
        Candidate& c = CandidateFor({sprite.uid(), width, height});
        // Counts frames in a row, not calls: a repeat within one frame changes nothing, and a
        // skipped frame restarts at 1. A size asked for in frames 7, 8 and 9 qualifies in frame 9.
        if (c.lastFrame + 1 == frame_)
            ++c.streak;
        else if (c.lastFrame != frame_)
            c.streak = 1;
        c.lastFrame = frame_;
        if (c.streak >= kSteadyFrames && exactThisFrame_ < kExactPerFrame) {
            ++exactThisFrame_;
            if (const Entry* e = Make(key, sprite.RasterizeSize(width, height), true)) return e->texture;
        }
    }
    int bucket = BucketOf(density);
    Key key{sprite.uid(), bucket, 0, 0};
    ++clock_;
    if (auto it = entries_.find(key); it == entries_.end()) {
        if (!Get(sprite, density)) return {};
    } else {
        it->second.lastUse = clock_;
        it->second.lastFrame = frame_;
    }
    auto it = entries_.find(key);
    return it == entries_.end() ? Texture{} : it->second.texture;
}

TextureCache::Candidate& TextureCache::CandidateFor(const Candidates::key_type& key) {
    if (auto it = candidates_.find(key); it != candidates_.end()) return it->second;
    return spareCandidates_.Insert(candidates_, key, Candidate{});
}

void TextureCache::EndFrame() {
    ++frame_;
    exactThisFrame_ = 0;
    if (frame_ % 120 != 0) return;
    for (auto it = candidates_.begin(); it != candidates_.end();) {
        auto next = std::next(it);
        if (it->second.lastFrame + 2 < frame_) spareCandidates_.Take(candidates_, it);
        it = next;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Density steps are left to Trim. An exact size last drawn in frame 100 goes at frame 720,
        // the first sweep past 700.
        if (it->second.texture.exact && it->second.lastFrame + kForgetFrames < frame_) {
            bytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.texture.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// Evicts by request, not by frame: just the entry stamped with the current clock_ is spared, so a
// texture returned earlier is only sure to last until the next request. A single texture larger
// than the whole budget is kept.
void TextureCache::Trim() {
    while (bytes_ > budget_ && entries_.size() > 1) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUse != clock_ &&
                (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == entries_.end()) return;
        bytes_ -= oldest->second.bytes;
        SDL_DestroyTexture(oldest->second.texture.texture);
        entries_.erase(oldest);
    }
}

}  // namespace sip
