#pragma once
#include <filesystem>

struct SDL_Surface;

namespace testsupport {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

// Sum of the channel differences: 0 for the same colour, 765 for black against white.
int ColourDistance(Pixel a, Pixel b);
// Where `p` lies between two colours, for a blend of them: 0 at `a`, 1 at `b` (clamped), and how far
// (ColourDistance) `p` is from the blend there.
struct BlendPlace {
    double t = 0.0;
    int distance = 0;
};
BlendPlace PlaceBetween(Pixel p, Pixel a, Pixel b);
// "#rrggbb" to a pixel.
Pixel FromHex(const char* hex);

// A PNG read back for pixel checks, as RGB with the top-left origin.
class Picture {
  public:
    explicit Picture(const std::filesystem::path& path);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    explicit operator bool() const { return surface_ != nullptr; }
    int width() const;
    int height() const;
    // Points outside the picture read as black.
    Pixel At(int x, int y) const;

  private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace testsupport
