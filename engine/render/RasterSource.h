#pragma once
#include <SDL2/SDL.h>

#include <string>

namespace sip {

// What draws a sprite's pixels: an SVG document drawn at run time, or PNG files pre-rendered at
// build time.
class RasterSource {
  public:
    virtual ~RasterSource() = default;
    // Draws the whole picture stretched over `target` (ARGB8888, transparent, straight alpha out).
    // False with `error` set when it cannot.
    virtual bool Draw(SDL_Surface* target, std::string* error) const = 0;
};

}  // namespace sip
