#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace sip {
namespace {
int BucketOf(float density) {
    if (!(density > 0.0f)) return 0;
    return std::clamp(int(std::ceil(2.0f * std::log2(density) - 0.3f)), -10, 8);
}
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
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
    bytes_ = 0;
}

void TextureCache::SetRenderer(SDL_Renderer* renderer) {
    Clear();
    renderer_ = renderer;
}

SDL_Texture* TextureCache::Get(const Sprite& sprite, float density) {
    int bucket = BucketOf(density);
    auto key = std::make_pair(sprite.uid(), bucket);
    ++clock_;
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = clock_;
        return it->second.texture;
    }
    SDL_Surface* surface = sprite.Rasterize(std::exp2(float(bucket) * 0.5f));
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    size_t bytes = size_t(surface->w) * size_t(surface->h) * 4;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entries_[key] = {texture, bytes, clock_};
    bytes_ += bytes;
    Trim();
    return texture;
}

void TextureCache::Trim() {
    while (bytes_ > budget_ && entries_.size() > 1) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUse != clock_ &&
                (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == entries_.end()) return;
        bytes_ -= oldest->second.bytes;
        SDL_DestroyTexture(oldest->second.texture);
        entries_.erase(oldest);
    }
}

}  // namespace sip
