#pragma once
#include <SDL2/SDL.h>

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace sip {

// A picture: an SVG file under the art folder (content/art), drawn at any resolution. Its world
// size is its SVG size in pixels divided by pixelsPerUnit (100 SVG pixels = 1 world unit by
// default). The renderer rasterises it at the density it is drawn at and caches the texture.
//
// A missing or broken file logs one warning naming the file (once) and gives a magenta and black
// checker placeholder of one world unit (or the size asked for), so the game goes on.
class Sprite {
  public:
    // Shared: the same path, pixelsPerUnit and pivot give the same Sprite. `path` is relative to
    // the art folder ("cups/cup_1.svg"). `pivot` is the fraction of the picture that sits on the
    // object's position ((0.5, 0.5) the centre, (0.5, 0) the bottom middle).
    static std::shared_ptr<const Sprite> Load(std::string_view path, float pixelsPerUnit = 100.0f,
                                              glm::vec2 pivot = {0.5f, 0.5f});
    // A picture from SVG text (generated art, tests). `name` is used in log lines only. Not shared.
    static std::shared_ptr<const Sprite> FromSvg(std::string_view name, std::string_view svg,
                                                 float pixelsPerUnit = 100.0f,
                                                 glm::vec2 pivot = {0.5f, 0.5f});
    // A white square of `sizePixels` (tinted, it is a solid rectangle).
    static std::shared_ptr<const Sprite> White(float sizePixels = 4.0f, float pixelsPerUnit = 100.0f);

    // The art folder that Load reads from; default "content/art".
    static void SetArtRoot(std::string root);
    static const std::string& artRoot();
    // Forgets every shared sprite (tests; sprites still held stay usable).
    static void ClearLibrary();

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& path() const { return path_; }
    // Size of the picture in SVG pixels.
    glm::vec2 pixelSize() const { return pixelSize_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    glm::vec2 pivot() const { return pivot_; }
    // Size in world units at scale 1.
    glm::vec2 worldSize() const { return pixelSize_ / pixelsPerUnit_; }
    // True when the file could not be read and the placeholder shows instead.
    bool placeholder() const { return placeholder_; }
    // True for White(): one flat colour, the same at any size.
    bool white() const { return white_; }
    // Identity for texture caches; never reused within a run.
    uint64_t uid() const { return uid_; }

    // A straight-alpha ARGB8888 surface of the picture drawn `density` device pixels per SVG pixel
    // (at least 1x1, at most 4096 on a side). The caller frees it. nullptr only when out of memory.
    SDL_Surface* Rasterize(float density) const;
    // The same, drawn to fill exactly `width` x `height` device pixels (clamped to 1..4096).
    SDL_Surface* RasterizeSize(int width, int height) const;

  private:
    Sprite() = default;
    static std::shared_ptr<Sprite> Make(std::string name, const void* data, size_t size, float pixelsPerUnit,
                                        glm::vec2 pivot, std::string* error);
    static std::shared_ptr<Sprite> Placeholder(std::string name, float pixelsPerUnit, glm::vec2 pivot);

    std::string path_;
    glm::vec2 pixelSize_{100.0f, 100.0f};
    float pixelsPerUnit_ = 100.0f;
    glm::vec2 pivot_{0.5f, 0.5f};
    bool placeholder_ = false;
    bool white_ = false;
    uint64_t uid_ = 0;
    void* handle_ = nullptr;  // RsvgHandle
};

}  // namespace sip
