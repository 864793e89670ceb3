#pragma once
#include <memory>
#include <string>

#include "engine/render/PngArtManifest.h"
#include "engine/render/RasterSource.h"

namespace sip {

// A picture pre-rendered to PNG files at a few densities (see PngArtManifest). A size is drawn from
// the smallest file at least as large on both axes (else the largest), resampled to exactly that
// size; a file of exactly that size is copied as it is.
class PngRaster final : public RasterSource {
  public:
    // Checks that every file of `picture` under `folder` is there and is a PNG of the size the
    // manifest says (its header only); nullptr with `error` naming the file otherwise.
    static std::unique_ptr<PngRaster> Open(const PngArtManifest::Picture& picture, const std::string& folder,
                                           std::string* error);
    bool Draw(SDL_Surface* target, std::string* error) const override;
    // The level Draw reads for a target of `width` x `height`.
    const PngArtManifest::Level& LevelFor(int width, int height) const;

  private:
    PngRaster() = default;
    PngArtManifest::Picture picture_;
    std::string folder_;
};

}  // namespace sip
