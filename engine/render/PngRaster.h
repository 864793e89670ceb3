#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PngArtManifest.h"
#include "engine/render/RasterSource.h"

namespace sip {

// Decoded PNG files (ARGB8888) kept for a while: a picture is often drawn at a few sizes from the
// same file in a row (its density step, then its exact size). Least recently used go first once
// the total passes the budget.
class PngDecodeCache {
  public:
    explicit PngDecodeCache(size_t budgetBytes = size_t(32) << 20) : budget_(budgetBytes) {}
    // The file decoded; nullptr with `error` when it cannot be.
    std::shared_ptr<SDL_Surface> Get(const std::string& file, std::string* error);
    size_t bytes() const { return bytes_; }

  private:
    struct Entry {
        std::string file;
        std::shared_ptr<SDL_Surface> surface;
    };
    std::vector<Entry> entries_;  // most recent last
    size_t budget_;
    size_t bytes_ = 0;
};

// A picture pre-rendered to PNG files at a few densities (see PngArtManifest). A file of exactly the
// size drawn is copied as it is; otherwise a sharp fit averages down the smallest file at least
// twice as large on both axes, a quick one the smallest at least as large (else the largest).
class PngRaster final : public RasterSource {
  public:
    // Checks that every file of `picture` under `folder` is there and is a PNG of the size the
    // manifest says (its header only); nullptr with `error` naming the file otherwise.
    static std::unique_ptr<PngRaster> Open(const PngArtManifest::Picture& picture, const std::string& folder,
                                           std::shared_ptr<PngDecodeCache> cache, std::string* error);
    bool Draw(SDL_Surface* target, Fit fit, std::string* error) const override;
    float NativeDensityNear(float density) const override;
    // The level Draw reads for a target of `width` x `height`.
    const PngArtManifest::Level& LevelFor(int width, int height, Fit fit) const;

  private:
    PngRaster() = default;
    PngArtManifest::Picture picture_;
    std::string folder_;
    std::shared_ptr<PngDecodeCache> cache_;
};

}  // namespace sip
