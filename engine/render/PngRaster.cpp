/*
 * Draws a picture at a requested pixel size from its pre-rendered PNG files. Open checks every
 * level's file header against the manifest without decoding, so a mismatch shows up before
 * anything is drawn. Draw then picks a level with LevelFor, gets its pixels through the
 * PngDecodeCache and resamples them into the target. The cache is shared by pointer, so several
 * rasters can draw on one memory budget.
 */
#include "engine/render/PngRaster.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/render/PixelOps.h"

namespace sip {
namespace {

// The size in a PNG's header (signature, then the IHDR chunk), without decoding it.
bool PngHeaderSize(const std::string& file, int* width, int* height, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = file + ": file not found";
        return false;
    }
    // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of
    // chunk type, then width at 16 and height at 20.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (in.gcount() != std::streamsize(head.size()) ||
        !std::equal(kSignature, kSignature + 8, head.begin()) ||
        !std::equal(head.begin() + 12, head.begin() + 16, "IHDR")) {
        *error = file + ": not a PNG file";
        return false;
    }
    // PNG stores numbers with the high byte first: bytes 0, 0, 4, 0 make 1024. The results are
    // capped below so they cannot turn negative as an int.
    auto be32 = [&](int at) {
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
               uint32_t(head[at + 3]);
    };
    *width = int(std::min(be32(16), 0x7FFFFFFFu));
    *height = int(std::min(be32(20), 0x7FFFFFFFu));
    return true;
}

}  // namespace

// Entries are ordered by use, least recent first. A miss decodes the file, appends it and then
// evicts from the front until the budget holds.
std::shared_ptr<SDL_Surface> PngDecodeCache::Get(const std::string& file, std::string* error) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->file == file) {
            // Moves the hit to the back and keeps the order of the others: A, B, C becomes B, C, A
            // when A is asked for.
            std::rotate(it, it + 1, entries_.end());
            return entries_.back().surface;
        }
    SDL_Surface* decoded = IMG_Load(file.c_str());
    if (!decoded) {
        *error = file + ": " + IMG_GetError();
        return nullptr;
    }
    // Resample reads pixels as 32-bit ARGB words, whatever format the file decoded to.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!pixels) {
        *error = file + ": " + SDL_GetError();
        return nullptr;
    }
    // Shared ownership lets an entry be evicted while a caller still draws from its surface; the
    // pixels are freed with the last reference.
    std::shared_ptr<SDL_Surface> surface(pixels, SDL_FreeSurface);
    entries_.push_back({file, surface});
    bytes_ += size_t(pixels->pitch) * size_t(pixels->h);
    // The newest stays even alone over the budget: it is about to be drawn from.
    while (bytes_ > budget_ && entries_.size() > 1) {
        // Subtracted before the erase, while the entry can still be measured.
        bytes_ -= size_t(entries_.front().surface->pitch) * size_t(entries_.front().surface->h);
        entries_.erase(entries_.begin());
    }
    return surface;
}

std::unique_ptr<PngRaster> PngRaster::Open(const PngArtManifest::Picture& picture, const std::string& folder,
                                           std::shared_ptr<PngDecodeCache> cache, std::string* error) {
    for (const PngArtManifest::Level& level : picture.levels) {
        const std::string file = folder + "/" + level.file;
        int w = 0, h = 0;
        if (!PngHeaderSize(file, &w, &h, error)) return nullptr;
        if (w != level.width || h != level.height) {
            *error = file + ": " + std::to_string(w) + "x" + std::to_string(h) +
                     " pixels, the manifest says " + std::to_string(level.width) + "x" +
                     std::to_string(level.height);
            return nullptr;
        }
    }
    std::unique_ptr<PngRaster> png(new PngRaster());
    png->picture_ = picture;
    png->folder_ = folder;
    png->cache_ = std::move(cache);
    return png;
}

// An exact size wins, since Resample then only copies. Otherwise the smallest level that is large
// enough both ways is taken: with square levels of 100, 200 and 400, a target of 150 gets 400 when
// Sharp (it needs 300) and 200 otherwise. If none is large enough, the largest is used.
const PngArtManifest::Level& PngRaster::LevelFor(int width, int height, Fit fit) const {
    for (const PngArtManifest::Level& level : picture_.levels)
        if (level.width == width && level.height == height) return level;
    // At twice the size or more an area average is as exact as the rasteriser's own edges; nearer
    // one to one it smears every edge over two pixels, but the file decodes in a quarter the time.
    const int times = fit == Fit::Sharp ? 2 : 1;
    for (const PngArtManifest::Level& level : picture_.levels)
        if (level.width >= times * width && level.height >= times * height) return level;
    return picture_.levels.back();
}

// Returns a level's density when one lies within a quarter octave, about 19 percent, and the given
// density otherwise. With levels 1 and 2, 1.1 becomes 1, while 1.5 is 0.42 octaves from 2 and
// stays. On a tie the denser level wins, as it comes later.
float PngRaster::NativeDensityNear(float density) const {
    float best = density, nearest = 0.25f;
    for (const PngArtManifest::Level& level : picture_.levels) {
        const float octaves = std::abs(std::log2(level.density / density));
        if (octaves <= nearest) {
            nearest = octaves;
            best = level.density;
        }
    }
    return best;
}

bool PngRaster::Draw(SDL_Surface* target, Fit fit, std::string* error) const {
    const PngArtManifest::Level& level = LevelFor(target->w, target->h, fit);
    const std::string file = folder_ + "/" + level.file;
    std::shared_ptr<SDL_Surface> pixels = cache_->Get(file, error);
    if (!pixels) return false;
    // Open compared only the header; this holds the pixels actually decoded to the size LevelFor
    // chose by.
    if (pixels->w != level.width || pixels->h != level.height) {
        *error = file + ": " + std::to_string(pixels->w) + "x" + std::to_string(pixels->h) +
                 " pixels, the manifest says " + std::to_string(level.width) + "x" +
                 std::to_string(level.height);
        return false;
    }
    Resample(pixels.get(), target);
    return true;
}

}  // namespace sip
