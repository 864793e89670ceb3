#pragma once
#include <SDL2/SDL.h>

#include <string>

namespace sip {

// What draws a sprite's pixels: an SVG document drawn at run time, or PNG files pre-rendered at
// build time.
class RasterSource {
  public:
    virtual ~RasterSource() = default;
    // Sharp for a size drawn steadily; Quick for a passing one (a size in motion), where a source
    // may trade a little sharpness for time.
    enum class Fit { Sharp, Quick };
    // Draws the whole picture stretched over `target` (ARGB8888, transparent, straight alpha out).
    // False with `error` set when it cannot.
    virtual bool Draw(SDL_Surface* target, Fit fit, std::string* error) const = 0;
    // The density to draw at when asked for about `density`: a pre-rendered file's when one is
    // within a quarter octave (copied, not resampled), else `density`.
    virtual float NativeDensityNear(float density) const { return density; }
    // Reads what drawing needs if it has not yet (Draw does it too): lets a caller time it apart.
    virtual void Prepare() const {}
};

}  // namespace sip
