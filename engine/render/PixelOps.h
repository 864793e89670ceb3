#pragma once
#include <SDL2/SDL.h>

#include <cstdint>

namespace sip {

// Pixel work on ARGB8888 surfaces shared by the picture sources. `pitchWords` is the row pitch in
// 32-bit words.

// Premultiplied to straight alpha, then BleedTransparent.
void Unpremultiply(uint32_t* px, int w, int h, int pitchWords);
// Fully transparent pixels take a neighbour's colour (alpha stays 0), so linear filtering does not
// pull dark fringes into the edges.
void BleedTransparent(uint32_t* px, int w, int h, int pitchWords);
// Resamples straight-alpha `src` over the whole of `dst` (both ARGB8888), in premultiplied alpha:
// an area average where it shrinks, so thin lines keep their weight instead of breaking up, and
// linear interpolation where it grows. A copy when the sizes match. Ends with BleedTransparent.
void Resample(const SDL_Surface* src, SDL_Surface* dst);

}  // namespace sip
