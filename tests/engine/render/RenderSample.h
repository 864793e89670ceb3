#pragma once
#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/liquidscene/LiquidDrop.h"
#include "engine/render/Display.h"

namespace sip::sample {

// Art for the render tests.
std::string DataDir();

// Drops resting in a cup centred at x = 0 with its floor at y = floorY: the left part one colour,
// the right part the other; `count` drops of radius 0.1 on a jittered lattice, plus a short
// falling stream.
std::vector<LiquidDrop> TwoColourPour(int count, Color left, Color right, float floorY = -6.4f);

// A main camera (orthographic size 10) and a cup drawn as a back and a front picture, the liquid
// between them (sorting orders -1, 0, 1).
void BuildCupScene(Scene& scene);

// A pixel of an ARGB8888 surface; (x, y) from its top-left corner.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool Near(Rgb o, int tolerance) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};
Rgb PixelAt(const SDL_Surface* surface, int x, int y);
std::ostream& operator<<(std::ostream& out, Rgb c);

// A headless display of the given screen size; aborts the test when it cannot be made.
std::unique_ptr<Display> HeadlessDisplay(int width = 1080, int height = 1920);

}  // namespace sip::sample
