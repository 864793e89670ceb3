/*
 * Makes sprites from SVG files, PNG builds, SVG text, painter callbacks or a flat white, and turns
 * them into surfaces on request. Load looks in one process-wide library first, then builds through
 * FromPng or FromSvgText, falling back to Placeholder, while FromSvg, FromPainter and White bypass
 * that shared map. Every route ends in Make, which hands out the uid. Pixels appear only when
 * Rasterize or RasterizeSize calls Draw, which picks the drawing method from the sprite's fields.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/PngArtManifest.h"
#include "engine/render/PngRaster.h"
#include "engine/render/SvgRaster.h"

namespace sip {
namespace {

// The largest picture file read: a FIFO or a huge file in the art folder is a placeholder, not a hang.
constexpr size_t kMaxSvgBytes = 8u << 20;

struct Library {
    std::string root = "content/art";
    std::string pngRoot;  // empty: the art folder
    ArtSource source = SvgRaster::Available() ? ArtSource::Svg : ArtSource::Png;
    // The key holds the source, so switching sources keeps both sets side by side. It does not
    // hold the folders: after a root change, a path already loaded still gives its old sprite
    // until ClearLibrary.
    std::map<std::tuple<ArtSource, std::string, float, float, float>, std::shared_ptr<const Sprite>> sprites;
    // The PNG source's manifest, read on first use; reset when its folder changes.
    std::optional<PngArtManifest> manifest;
    // Set by Manifest(), so read it only after that call; empty means the read went well.
    std::string manifestError;
    std::shared_ptr<PngDecodeCache> decoded = std::make_shared<PngDecodeCache>();
    uint64_t nextUid = 1;

    std::string PngFolder() const { return pngRoot.empty() ? root : pngRoot; }
    const PngArtManifest& Manifest() {
        // A failed read is kept as well, so a bad manifest is not read again for each picture,
        // only after a reset.
        if (!manifest) {
            manifestError.clear();
            manifest = PngArtManifest::Read(PngFolder(), &manifestError);
        }
        return *manifest;
    }
};
Library& Lib() {
    static Library lib;
    return lib;
}

void FillChecker(SDL_Surface* surface) {
    auto* px = static_cast<uint32_t*>(surface->pixels);
    // SDL gives the pitch in bytes; divided by 4 it steps in 32-bit pixels and covers any row
    // padding.
    const int pitch = surface->pitch / 4, w = surface->w, h = surface->h;
    // Squares are an eighth of the shorter side: 64x32 gives 4-pixel squares. The floor of 1 keeps
    // surfaces under 8 pixels from dividing by zero below.
    const int check = std::max(1, std::min(w, h) / 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * pitch + x] = ((x / check + y / check) % 2) ? 0xFF000000u : 0xFFFF00FFu;
}

}  // namespace

void Sprite::SetArtRoot(std::string root) {
    Lib().root = std::move(root);
    Lib().manifest.reset();
}
const std::string& Sprite::artRoot() {
    return Lib().root;
}
void Sprite::SetArtSource(ArtSource source) {
    Lib().source = source;
}
ArtSource Sprite::artSource() {
    return Lib().source;
}
bool Sprite::HasSvgSource() {
    return SvgRaster::Available();
}
void Sprite::SetPngRoot(std::string root) {
    Lib().pngRoot = std::move(root);
    Lib().manifest.reset();
}
std::string Sprite::pngRoot() {
    return Lib().PngFolder();
}
bool Sprite::InPngBuild(std::string_view path, std::string* error) {
    auto& lib = Lib();
    const PngArtManifest& manifest = lib.Manifest();
    if (!lib.manifestError.empty()) {
        *error = lib.manifestError;
        return false;
    }
    if (manifest.Find(std::string(path)) || manifest.Omits(std::string(path))) return true;
    *error = "'" + std::string(path) + "' is not in " + lib.PngFolder() + "/manifest.json";
    return false;
}
// nextUid is left alone on purpose: sprites still held keep their uids, and restarting the count
// would give two pictures the same identity in a texture cache. The decode cache is replaced, not
// emptied, so other holders of the old one are undisturbed.
void Sprite::ClearLibrary() {
    Lib().sprites.clear();
    Lib().manifest.reset();
    Lib().decoded = std::make_shared<PngDecodeCache>();
}

Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::Make(std::string name, glm::vec2 pixelSize, float pixelsPerUnit,
                                     glm::vec2 pivot) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->path_ = std::move(name);
    s->pixelSize_ = pixelSize;
    // worldSize() divides by this, so zero, negative and NaN values become 100.
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->pivot_ = pivot;
    s->uid_ = Lib().nextUid++;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromSvgText(std::string name, std::string text, float pixelsPerUnit,
                                            glm::vec2 pivot, std::string* error) {
    glm::vec2 pixelSize{};
    // Menus name many pictures they do not show yet: librsvg reads each when it is first drawn.
    std::shared_ptr<const RasterSource> svg = SvgRaster::ReadOnDraw(std::move(text), &pixelSize, error);
    if (!svg) return nullptr;
    auto s = Make(std::move(name), pixelSize, pixelsPerUnit, pivot);
    s->raster_ = std::move(svg);
    return s;
}

std::shared_ptr<Sprite> Sprite::FromPng(const std::string& path, float pixelsPerUnit, glm::vec2 pivot,
                                        std::string* error) {
    auto& lib = Lib();
    const PngArtManifest& manifest = lib.Manifest();
    if (!lib.manifestError.empty()) {
        *error = lib.manifestError;
        return nullptr;
    }
    const PngArtManifest::Picture* picture = manifest.Find(path);
    // An omitted picture fails here just like an unknown one, though InPngBuild accepts it; only
    // the message differs.
    if (!picture) {
        *error = (manifest.Omits(path) ? "left out of " : "not in ") + lib.PngFolder() + "/manifest.json";
        return nullptr;
    }
    std::shared_ptr<const RasterSource> png = PngRaster::Open(*picture, lib.PngFolder(), lib.decoded, error);
    if (!png) return nullptr;
    auto s = Make(path, picture->size, pixelsPerUnit, pivot);
    s->raster_ = std::move(png);
    return s;
}

std::shared_ptr<Sprite> Sprite::Placeholder(std::string name, float pixelsPerUnit, glm::vec2 pivot) {
    auto s = Make(std::move(name), {0.0f, 0.0f}, pixelsPerUnit, pivot);
    // Set after Make so that it uses the corrected pixelsPerUnit: 50 gives 50x50 pixels and a bad
    // 0 gives 100x100, both one world unit.
    s->pixelSize_ = {s->pixelsPerUnit_, s->pixelsPerUnit_};
    s->placeholder_ = true;
    return s;
}

std::shared_ptr<const Sprite> Sprite::Load(std::string_view path, float pixelsPerUnit, glm::vec2 pivot) {
    auto& lib = Lib();
    auto key = std::make_tuple(lib.source, std::string(path), pixelsPerUnit, pivot.x, pivot.y);
    // Hits return before the trace scope opens, so only real loads are timed.
    if (auto it = lib.sprites.find(key); it != lib.sprites.end()) return it->second;

    StartupTrace::Scope timed(StartupTrace::Part::ArtParse);
    std::string file = lib.root.empty() ? std::string(path) : lib.root + "/" + std::string(path);
    std::string error;
    std::shared_ptr<const Sprite> sprite;
    if (lib.source == ArtSource::Png) {
        sprite = FromPng(std::string(path), pixelsPerUnit, pivot, &error);
        // The warning below then names the manifest path instead of an SVG file that was never
        // opened.
        file = std::string(path);
    } else if (std::string text, why; !TextFile::ReadExisting(file, kMaxSvgBytes, text, why)) {
        error = why.substr(std::min(why.size(), ("cannot read " + file + ": ").size()));
    } else {
        sprite = FromSvgText(std::string(path), std::move(text), pixelsPerUnit, pivot, &error);
    }
    if (!sprite) {
        Log::Warning("Sprite: cannot load " + file + " (" + error + "), showing a placeholder");
        sprite = Placeholder(std::string(path), pixelsPerUnit, pivot);
    }
    // Placeholders are stored too, which is why a missing file warns once and is not tried again
    // on each Load.
    lib.sprites[key] = sprite;
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::FromSvg(std::string_view name, std::string_view svg,
                                              float pixelsPerUnit, glm::vec2 pivot) {
    std::string error;
    auto sprite = FromSvgText(std::string(name), std::string(svg), pixelsPerUnit, pivot, &error);
    if (sprite) return sprite;
    Log::Warning("Sprite: cannot read " + std::string(name) + " (" + error + "), showing a placeholder");
    return Placeholder(std::string(name), pixelsPerUnit, pivot);
}

std::shared_ptr<const Sprite> Sprite::FromPainter(std::string_view name, glm::vec2 pixelSize, Painter paint,
                                                  float pixelsPerUnit, glm::vec2 pivot) {
    auto s = Make(std::string(name), pixelSize, pixelsPerUnit, pivot);
    s->paint_ = std::move(paint);
    return s;
}

std::shared_ptr<const Sprite> Sprite::White(float sizePixels, float pixelsPerUnit) {
    auto s = Make("white", {sizePixels, sizePixels}, pixelsPerUnit, {0.5f, 0.5f});
    s->white_ = true;
    return s;
}

SDL_Surface* Sprite::Rasterize(float density) const {
    // Written as a negation so that NaN also falls back to 1.
    if (!(density > 0.0f)) density = 1.0f;
    // The raster may swap in a density it has ready, so the surface can differ from the size asked
    // for. At density 1.5, a 128-pixel side gives 192.
    if (raster_) density = raster_->NativeDensityNear(density);
    return Draw(int(std::lround(pixelSize_.x * density)), int(std::lround(pixelSize_.y * density)), true);
}

SDL_Surface* Sprite::RasterizeSize(int width, int height) const {
    return Draw(width, height, false);
}

SDL_Surface* Sprite::Draw(int width, int height, bool quick) const {
    // Parsing put off at load happens here, in its own scope, so that its time counts as ArtParse
    // and not ArtRaster.
    if (raster_) {
        StartupTrace::Scope parsed(StartupTrace::Part::ArtParse);
        raster_->Prepare();
    }
    StartupTrace::Scope timed(StartupTrace::Part::ArtRaster);
    // Tiny densities can round to 0, which becomes 1 here.
    int w = std::clamp(width, 1, 4096);
    int h = std::clamp(height, 1, 4096);
    if (white_) {
        // A flat colour needs no resolution.
        w = h = 4;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    if (white_) {
        SDL_FillRect(surface, nullptr, 0xFFFFFFFFu);
    } else if (paint_) {
        paint_(surface);
    } else if (placeholder_ || !raster_) {
        FillChecker(surface);
    } else if (std::string error;
               !raster_->Draw(surface, quick ? RasterSource::Fit::Quick : RasterSource::Fit::Sharp, &error)) {
        // Said once per picture: every size it is drawn at would fail the same way.
        if (!drawWarned_)
            Log::Warning("Sprite: cannot draw " + path_ + " (" + error + "), showing a placeholder");
        drawWarned_ = true;
        // The checker writes every pixel, so nothing of a half-finished drawing stays visible.
        FillChecker(surface);
    }
    return surface;
}

}  // namespace sip
