/*
 * Loads a picture into one fixed pixel layout and compares its colours, so tests can check
 * screenshots with a tolerance. A failed load leaves no surface: the picture then tests false, has
 * size 0 and reads black everywhere.
 */
#include "support/Picture.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace testsupport {

int ColourDistance(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

BlendPlace PlaceBetween(Pixel p, Pixel a, Pixel b) {
    const double d[3] = {double(b.r - a.r), double(b.g - a.g), double(b.b - a.b)};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    // Projects `p` onto the line from `a` to `b`; equal ends would divide by zero, so they give 0.
    // From black to (200, 0, 0), the pixel (50, 30, 0) gets t 0.25 and distance 30.
    double t = dd > 0.0 ? ((p.r - a.r) * d[0] + (p.g - a.g) * d[1] + (p.b - a.b) * d[2]) / dd : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    Pixel on{int(std::lround(a.r + t * d[0])), int(std::lround(a.g + t * d[1])),
             int(std::lround(a.b + t * d[2]))};
    return {t, ColourDistance(p, on)};
}

Pixel FromHex(const char* hex) {
    if (*hex == '#') ++hex;
    unsigned long v = std::strtoul(hex, nullptr, 16);
    return {int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
}

Picture::Picture(const std::filesystem::path& path) {
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
        // RGBA32 means the bytes r, g, b, a in memory order on any machine, which At relies on.
        surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
}

Picture::~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
}

int Picture::width() const {
    return surface_ ? surface_->w : 0;
}
int Picture::height() const {
    return surface_ ? surface_->h : 0;
}

Pixel Picture::At(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
    // Rows are stepped by pitch, since they may be padded beyond four bytes per pixel.
    auto* p = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch + size_t(x) * 4;
    return {p[0], p[1], p[2]};
}

}  // namespace testsupport
