/*
 * Replaces the leading pictures that have held still with one texture copy, keeping a slot of
 * state per camera. Draw builds a key for each picture and one for the target, counts how long
 * each picture key has repeated, and copies the slot's texture if the keys match, running Compose
 * first if they do not. Compose takes the picture keys from keys_, so it relies on Draw having
 * just filled them. Reset and Forget both empty the slots, but only Reset destroys the textures.
 */
#include "engine/render/StaticLayers.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace sip {

StaticLayers::StaticLayers(TextureCache& textures, TextCache& texts) : textures_(textures), texts_(texts) {}

// Destroys the textures through Reset, so if their renderer has gone first, Forget must have been
// called by now.
StaticLayers::~StaticLayers() {
    Reset();
}

void StaticLayers::Reset() {
    for (Slot& s : slots_)
        if (s.texture) SDL_DestroyTexture(s.texture);
    Forget();
}

void StaticLayers::Forget() {
    slots_.clear();
}

int StaticLayers::lastComposedPictures(int slot) const {
    return slot >= 0 && slot < int(slots_.size()) ? slots_[size_t(slot)].lastComposed : 0;
}

bool StaticLayers::SamePictures(const std::vector<PictureKey>& composed, const std::vector<PictureKey>& now,
                                int count) {
    // The size test comes first so that equal reads just `count` keys of `now`, which must hold at
    // least that many.
    return int(composed.size()) == count && std::equal(composed.begin(), composed.end(), now.begin());
}

int StaticLayers::Draw(Painter& painter, int slotIndex, const Camera* camera, std::optional<Color> clear,
                       std::span<const Picture> pictures, bool compose) {
    if (slotIndex < 0) return 0;
    if (size_t(slotIndex) >= slots_.size()) {
        if (!compose) return 0;
        slots_.resize(size_t(slotIndex) + 1);
    }
    Slot& slot = slots_[size_t(slotIndex)];
    slot.lastComposed = 0;

    // What each picture would be drawn with; asking also keeps its texture in use, as drawing would.
    keys_.clear();
    for (const Picture& p : pictures) {
        TextureCache::Texture t = painter.TextureFor(*p.sprite, p.quad);
        keys_.push_back({p.sprite->uid(), p.quad, t.texture, t.width, t.height});
    }
    const Letterbox& box = painter.target();
    TargetKey target{painter.renderer(),
                     box.x,
                     box.y,
                     box.w,
                     box.h,
                     box.scale,
                     painter.screenSize(),
                     camera,
                     bool(clear),
                     clear.value_or(Color::Clear())};

    // Only an unbroken run from the bottom can be composed: steady counts 8, 8, 3, 8 give run = 2,
    // because the fourth picture still has to be drawn over the third.
    int run = 0;
    if (compose) {
        slot.steady.resize(keys_.size());
        for (size_t i = 0; i < keys_.size(); ++i) {
            const bool same = i < slot.last.size() && slot.last[i] == keys_[i];
            // Counts belong to positions in the list, so inserting a picture restarts those it
            // shifts. A changed key starts again at 1, which makes the eighth identical draw the
            // first to qualify; the cap keeps the count from growing without end.
            slot.steady[i] = same ? std::min(slot.steady[i] + 1, kSteadyDraws) : 1;
        }
        slot.last = keys_;
        while (run < int(keys_.size()) && slot.steady[size_t(run)] >= kSteadyDraws) ++run;
        // One copy instead of one picture saves nothing.
        if (run + (clear ? 1 : 0) < 2) return 0;
        // A run that has grown or shrunk also composes anew, since the composed list must have
        // exactly `run` keys.
        if (!(slot.valid && slot.target == target && SamePictures(slot.composed, keys_, run)) &&
            !Compose(slot, painter, target, clear, pictures, run))
            return 0;
    } else {
        // Here the whole composed run must match the start of the current keys; its length is
        // checked before equal so that the comparison stays within keys_.
        if (!slot.valid || !(slot.target == target)) return 0;
        run = int(slot.composed.size());
        if (run > int(keys_.size()) || !std::equal(slot.composed.begin(), slot.composed.end(), keys_.begin()))
            return 0;
    }

    const int x0 = int(std::floor(box.x)), y0 = int(std::floor(box.y));
    SDL_Rect dst{x0, y0, slot.width, slot.height};
    SDL_RenderCopy(painter.renderer(), slot.texture, nullptr, &dst);
    slot.lastComposed = run;
    return run;
}

bool StaticLayers::Compose(Slot& slot, Painter& painter, const TargetKey& target, std::optional<Color> clear,
                           std::span<const Picture> pictures, int count) {
    SDL_Renderer* r = painter.renderer();
    const Letterbox& box = painter.target();
    // The whole device pixels the screen touches, as the painter's clip.
    const int x0 = int(std::floor(box.x)), y0 = int(std::floor(box.y));
    // Rounds outwards: x = 10.5 and w = 100 give x0 = 10 and a width of 111 - 10 = 101.
    const int w = int(std::ceil(box.x + box.w)) - x0, h = int(std::ceil(box.y + box.h)) - y0;
    // Cleared before anything can fail, so an early return never leaves a half-replaced texture
    // marked as usable.
    slot.valid = false;
    if (w <= 0 || h <= 0 || !SDL_RenderTargetSupported(r)) return false;
    if (!slot.texture || slot.textureRenderer != r || slot.width != w || slot.height != h) {
        if (slot.texture && slot.textureRenderer == r) SDL_DestroyTexture(slot.texture);
        slot.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        slot.textureRenderer = r;
        slot.width = w;
        slot.height = h;
        if (!slot.texture) return false;
        // Opaque throughout, and copied a texel per pixel.
        SDL_SetTextureBlendMode(slot.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeNearest);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    if (SDL_SetRenderTarget(r, slot.texture) != 0) return false;
    // Black as under the letterbox's bars, for pixels the screen only partly covers.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    Letterbox inside = box;
    // Keeps the fractional part of the offset (10.5 becomes 0.5), so pictures fall on the same
    // subpixel positions as when drawn directly.
    inside.x -= float(x0);
    inside.y -= float(y0);
    Painter composer(r, textures_, texts_);
    composer.Begin(inside, painter.screenSize());
    const glm::ivec2 screen = painter.screenSize();
    if (clear) composer.FillRect({0, 0, float(screen.x), float(screen.y)}, *clear);
    for (int i = 0; i < count; ++i)
        composer.DrawSprite(*pictures[size_t(i)].sprite, pictures[size_t(i)].quad);
    composer.End();
    // The composer drew through the same renderer, so the earlier target is restored before the
    // outer painter resumes.
    SDL_SetRenderTarget(r, previous);
    painter.Resume();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

    slot.composed.assign(keys_.begin(), keys_.begin() + count);
    slot.target = target;
    slot.valid = true;
    ++compositions_;
    return true;
}

}  // namespace sip
