/*
 * Keeps ready-turned copies of textures so that a repeated rotated draw becomes a plain copy. Draw
 * notes an unknown key in seen_ and returns false; when the key comes back in time, it renders the
 * turned picture into a target texture, stores it in copies_ and draws from there. Position,
 * pivot, tint and alpha are applied at each draw and are not part of the key. Both maps are aged
 * by the frame counter that EndFrame advances, so it has to run once per frame.
 */
#include "engine/render/TurnedCopies.h"

#include <cmath>
#include <iterator>

namespace sip {

TurnedCopies::~TurnedCopies() {
    Clear();
}

void TurnedCopies::Clear() {
    // Only the copies are owned here; the source textures in the keys are just compared by
    // address.
    for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy.texture);
    copies_.clear();
    seen_.clear();
}

bool TurnedCopies::Draw(uint64_t uid, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                        double degrees, SDL_FPoint centre, SDL_RendererFlip flip) {
    // Whole turns drop out: 725.04 degrees becomes 5.04 and then 50 tenths. The sign stays, so -90
    // and 270 are separate keys.
    const int tenths = int(std::lround(std::fmod(degrees, 360.0) * 10.0));
    Key key{uid, texture, src.x, src.y, src.w, src.h, int(std::lround(dst.w * 100.0f)),
            int(std::lround(dst.h * 100.0f)), tenths, int(flip)};
    auto it = copies_.find(key);
    if (it == copies_.end()) {
        auto [last, first] = seen_.try_emplace(key, frame_);
        // At the limit no copy is evicted; the sighting is renewed, so the picture can get its
        // copy once there is room.
        if (first || last->second + 1 < frame_ || copies_.size() >= kMaxCopies) {
            last->second = frame_;
            return false;
        }
        seen_.erase(last);
        // The turned rectangle's bounds about its own centre, with a pixel to spare for filtering.
        const double a = double(tenths) / 10.0 * M_PI / 180.0;
        const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
        Copy copy;
        // For 100 x 50 at 30 degrees: 86.6 + 25 gives 112 + 2 = 114 wide, and 50 + 43.3 gives 94 +
        // 2 = 96 high.
        copy.w = int(std::ceil(dst.w * c + dst.h * s)) + 2;
        copy.h = int(std::ceil(dst.w * s + dst.h * c)) + 2;
        copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, copy.w, copy.h);
        // The sighting is already erased, so after a failure the next request counts as a first
        // one.
        if (!copy.texture) return false;
        // Binding a texture as target resets viewport and clip, so both are read before the switch
        // and put back once the previous target is bound again.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_Rect viewport, clip;
        SDL_RenderGetViewport(renderer_, &viewport);
        const bool clipped = SDL_RenderIsClipEnabled(renderer_);
        SDL_RenderGetClipRect(renderer_, &clip);
        Uint8 r = 255, g = 255, b = 255, alpha = 255;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureColorMod(texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(texture, &alpha);
        SDL_GetTextureBlendMode(texture, &mode);
        SDL_SetRenderTarget(renderer_, copy.texture);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // The texels as they are (no tint, no blending onto the cleared copy): the copy is tinted
        // and blended when it is drawn.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        // Centres the unturned rectangle in the copy: 100 x 50 in 114 x 96 starts at (7, 23).
        const SDL_FRect inside{(float(copy.w) - dst.w) * 0.5f, (float(copy.h) - dst.h) * 0.5f, dst.w, dst.h};
        const SDL_FPoint middle{dst.w * 0.5f, dst.h * 0.5f};
        SDL_RenderCopyExF(renderer_, texture, &src, &inside, double(tenths) / 10.0, &middle, flip);
        SDL_SetRenderTarget(renderer_, previous);
        SDL_RenderSetViewport(renderer_, &viewport);
        SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
        // Restored before the mods are read again below; otherwise the copy would be drawn
        // untinted.
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, alpha);
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
        it = copies_.emplace(key, copy).first;
    }
    Copy& copy = it->second;
    copy.lastFrame = frame_;
    Uint8 r = 255, g = 255, b = 255, alpha = 255;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &alpha);
    SDL_SetTextureColorMod(copy.texture, r, g, b);
    SDL_SetTextureAlphaMod(copy.texture, alpha);
    // The rectangle's centre turned about the pivot is where the copy's centre lands.
    const double a = degrees * M_PI / 180.0;
    // Offset from the pivot to the rectangle's centre. With dst at (10, 20), 100 x 50, pivot (0,
    // 0) and 90 degrees, (50, 25) turns to (-25, 50), so the copy is centred on (-15, 70).
    const double ox = dst.w * 0.5 - centre.x, oy = dst.h * 0.5 - centre.y;
    const double cx = dst.x + centre.x + ox * std::cos(a) - oy * std::sin(a);
    const double cy = dst.y + centre.y + ox * std::sin(a) + oy * std::cos(a);
    const SDL_FRect at{float(cx - copy.w * 0.5), float(cy - copy.h * 0.5), float(copy.w), float(copy.h)};
    SDL_RenderCopyF(renderer_, copy.texture, nullptr, &at);
    return true;
}

void TurnedCopies::EndFrame() {
    ++frame_;
    // Keeps just the sightings of the frame that ended, so a key skipped for a whole frame starts
    // over.
    for (auto it = seen_.begin(); it != seen_.end();) it = it->second + 1 < frame_ ? seen_.erase(it) : std::next(it);
    for (auto it = copies_.begin(); it != copies_.end();) {
        // A copy last drawn in frame 10 goes when the counter reaches 15.
        if (frame_ - it->second.lastFrame > uint64_t(kKeepFrames)) {
            SDL_DestroyTexture(it->second.texture);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sip
