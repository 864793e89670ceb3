#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace sip {

// Turned copies of textures for a renderer that turns slowly: SDL's software renderer rotates a
// scratch picture on every turned copy (about 0.3 ms a topping), so a picture at the same angle
// and size in two frames in a row is turned once into a texture of its own and then only copied
// (a picture that keeps turning is drawn as before).
// Angles are kept to a tenth of a degree (a hundredth of a pixel at a topping's edge). Copies not
// drawn for a few frames are let go.
class TurnedCopies {
  public:
    explicit TurnedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TurnedCopies();
    TurnedCopies(const TurnedCopies&) = delete;
    TurnedCopies& operator=(const TurnedCopies&) = delete;

    // Draws `src` of `texture` (picture `uid`) over `dst`, turned clockwise on screen by `degrees`
    // about `centre` (relative to dst, as SDL_RenderCopyExF takes it), with the texture's current
    // colour and alpha mods (a new copy is turned with its scale mode). False when there is no copy
    // yet (the caller draws it itself).
    bool Draw(uint64_t uid, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double degrees,
              SDL_FPoint centre, SDL_RendererFlip flip);
    // Ends a frame: copies unused for kKeepFrames frames go.
    void EndFrame();
    void Clear();
    size_t count() const { return copies_.size(); }

    static constexpr int kKeepFrames = 4;
    static constexpr size_t kMaxCopies = 256;

  private:
    // (picture, texture, src x, y, w, h, dst w, h in hundredths, tenths of a degree, flip)
    using Key = std::tuple<uint64_t, SDL_Texture*, int, int, int, int, int, int, int, int>;
    struct Copy {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastFrame = 0;
    };
    SDL_Renderer* renderer_;
    std::map<Key, Copy> copies_;
    std::map<Key, uint64_t> seen_;  // asked for once, in that frame
    uint64_t frame_ = 0;
};

}  // namespace sip
