#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Display.h"
#include "engine/render/Painter.h"

namespace sip {

class Camera;
class Sprite;
class TextCache;
class TextureCache;

// The bottom of a camera's drawing that does not change (the background and the pictures on it
// that have stood still for a while) composed once into one opaque texture of the target's size,
// which each frame copies instead of filling and blending those pictures again. Every draw
// compares what those pictures would be drawn with (picture, place, tint, texture) and where
// (target, screen, clear colour) against what was composed, so any change shows at once: the
// pictures are drawn one by one until they have held still again, then composed anew.
class StaticLayers {
  public:
    struct Picture {
        const Sprite* sprite;
        SpriteQuad quad;
    };
    // A picture joins the composed run once it has been drawn the same this many times in a row
    // (a moving one never does, so a picture in motion costs no compositions).
    static constexpr int kSteadyDraws = 8;

    StaticLayers(TextureCache& textures, TextCache& texts);
    ~StaticLayers();
    StaticLayers(const StaticLayers&) = delete;
    StaticLayers& operator=(const StaticLayers&) = delete;

    // Draws with `painter` the leading pictures of a camera's drawing (`slot`: the camera's place in
    // the frame's order) that have held still, from the composed texture, over `clear` when the
    // camera clears (else the first picture must cover the screen with opaque pixels). Returns how
    // many of `pictures` it drew, and then the clear too; 0 when the caller draws them all and the
    // clear itself. With `compose` false (a capture into another target) the composition serves when
    // it matches, but is neither made nor counted towards holding still.
    int Draw(Painter& painter, int slot, const Camera* camera, std::optional<Color> clear,
             std::span<const Picture> pictures, bool compose);
    // Frees the composed textures.
    void Reset();
    // Drops the composed textures without freeing them: their renderer is gone and freed them.
    void Forget();

    // Tests and benchmarks: compositions made so far, and how many pictures the last draw of `slot`
    // took from the composed texture.
    uint64_t compositions() const { return compositions_; }
    int lastComposedPictures(int slot) const;

  private:
    struct PictureKey {
        uint64_t sprite;
        SpriteQuad quad;
        SDL_Texture* texture;
        int width, height;
        bool operator==(const PictureKey&) const = default;
    };
    struct TargetKey {
        SDL_Renderer* renderer = nullptr;
        float x = 0, y = 0, w = 0, h = 0, scale = 0;
        glm::ivec2 screen{0, 0};
        const Camera* camera = nullptr;
        bool clears = false;
        Color clear;
        bool operator==(const TargetKey&) const = default;
    };
    struct Slot {
        std::vector<PictureKey> last;  // the pictures of the previous composing draw
        std::vector<int> steady;       // how many draws in a row each has been the same
        SDL_Texture* texture = nullptr;
        SDL_Renderer* textureRenderer = nullptr;
        int width = 0, height = 0;
        bool valid = false;
        TargetKey target;
        std::vector<PictureKey> composed;
        int lastComposed = 0;
    };
    bool Compose(Slot& slot, Painter& painter, const TargetKey& target, std::optional<Color> clear,
                 std::span<const Picture> pictures, int count);
    static bool SamePictures(const std::vector<PictureKey>& composed, const std::vector<PictureKey>& now,
                             int count);

    TextureCache& textures_;
    TextCache& texts_;
    std::vector<Slot> slots_;
    std::vector<PictureKey> keys_;  // this draw's, kept so a steady frame allocates nothing
    uint64_t compositions_ = 0;
};

}  // namespace sip
