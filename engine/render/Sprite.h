#pragma once
#include <SDL2/SDL.h>

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace sip {

class RasterSource;

// Where Sprite::Load finds pictures: SVG files drawn at run time (librsvg), or the same pictures
// pre-rendered to PNG at build time (a folder with manifest.json, see PngArtManifest).
enum class ArtSource { Svg, Png };

// A picture: an SVG file under the art folder (content/art), drawn at any resolution. Its world
// size is its SVG size in pixels divided by pixelsPerUnit (100 SVG pixels = 1 world unit by
// default). The renderer rasterises it at the density it is drawn at and caches the texture.
// With the PNG source the same path names the picture's PNG files, and the size is the SVG's.
//
// A missing or broken file logs one warning naming the file (once) and gives a magenta and black
// checker placeholder of one world unit (or the size asked for), so the game goes on.
class Sprite {
  public:
    // Draws a generated picture over a straight-alpha ARGB8888 surface of any size.
    using Painter = std::function<void(SDL_Surface* target)>;

    // Shared: the same path, pixelsPerUnit and pivot give the same Sprite. `path` is relative to
    // the art folder ("cups/cup_1.svg"). `pivot` is the fraction of the picture that sits on the
    // object's position ((0.5, 0.5) the centre, (0.5, 0) the bottom middle).
    static std::shared_ptr<const Sprite> Load(std::string_view path, float pixelsPerUnit = 100.0f,
                                              glm::vec2 pivot = {0.5f, 0.5f});
    // A picture from SVG text (generated art, tests). `name` is used in log lines only. Not shared.
    static std::shared_ptr<const Sprite> FromSvg(std::string_view name, std::string_view svg,
                                                 float pixelsPerUnit = 100.0f,
                                                 glm::vec2 pivot = {0.5f, 0.5f});
    // A generated picture of `pixelSize` SVG pixels, drawn by `paint` at each size asked for. Not shared.
    static std::shared_ptr<const Sprite> FromPainter(std::string_view name, glm::vec2 pixelSize,
                                                     Painter paint, float pixelsPerUnit = 100.0f,
                                                     glm::vec2 pivot = {0.5f, 0.5f});
    // A white square of `sizePixels` (tinted, it is a solid rectangle).
    static std::shared_ptr<const Sprite> White(float sizePixels = 4.0f, float pixelsPerUnit = 100.0f);

    // The art folder that Load reads from; default "content/art".
    static void SetArtRoot(std::string root);
    static const std::string& artRoot();
    // The source Load reads from: the build's own (SVG where it has an SVG rasteriser, else PNG)
    // unless set. Tests switch between them; sprites loaded before stay as they are.
    static void SetArtSource(ArtSource source);
    static ArtSource artSource();
    // False in builds made without an SVG rasteriser (SIP_ART_SOURCE=png).
    static bool HasSvgSource();
    // The folder of the PNG source (its manifest.json and PNG files); default: the art folder.
    static void SetPngRoot(std::string root);
    static std::string pngRoot();
    // Whether the PNG folder's manifest accounts for `path`: rendered, or left out on purpose as
    // art the game does not use. If not, `error` says why.
    static bool InPngBuild(std::string_view path, std::string* error);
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
    // For sizes in passing (the renderer's density steps, which it scales by up to a quarter octave
    // anyway): the PNG source may answer with one of its files within a quarter octave of `density`
    // (the surface's size says which), or resample a smaller one.
    SDL_Surface* Rasterize(float density) const;
    // The same, drawn to fill exactly `width` x `height` device pixels (clamped to 1..4096), as
    // sharp as the source can.
    SDL_Surface* RasterizeSize(int width, int height) const;

  private:
    Sprite() = default;
    static std::shared_ptr<Sprite> Make(std::string name, glm::vec2 pixelSize, float pixelsPerUnit,
                                        glm::vec2 pivot);
    static std::shared_ptr<Sprite> FromSvgText(std::string name, std::string text, float pixelsPerUnit,
                                               glm::vec2 pivot, std::string* error);
    static std::shared_ptr<Sprite> FromPng(const std::string& path, float pixelsPerUnit, glm::vec2 pivot,
                                           std::string* error);
    static std::shared_ptr<Sprite> Placeholder(std::string name, float pixelsPerUnit, glm::vec2 pivot);
    SDL_Surface* Draw(int width, int height, bool quick) const;

    std::string path_;
    glm::vec2 pixelSize_{100.0f, 100.0f};
    float pixelsPerUnit_ = 100.0f;
    glm::vec2 pivot_{0.5f, 0.5f};
    bool placeholder_ = false;
    bool white_ = false;
    uint64_t uid_ = 0;
    std::shared_ptr<const RasterSource> raster_;
    Painter paint_;
    mutable bool drawWarned_ = false;
};

}  // namespace sip
