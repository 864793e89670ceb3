#pragma once
#include <SDL2/SDL.h>

#include <glm/mat3x3.hpp>
#include <vector>

#include "engine/liquidscene/LiquidView.h"
#include "engine/render/Display.h"

namespace sip {

class Painter;

// Draws liquid particles as one body of liquid: every drop adds a Gaussian bump to a density field
// (and its colour, weighted the same way, to a colour field) on a grid a few device pixels per
// cell; where the density passes the threshold the liquid shows, with a smooth anti-aliased edge,
// in the weighted mean colour of the drops there, so two colours blend where they meet. The field is
// cut either per device pixel into a texture drawn unscaled (an edge one pixel wide), or per cell
// into a small texture that the renderer stretches with linear filtering (an edge about a cell
// wide, a tenth of the pixels to fill and upload). By default a GPU renderer takes the cells, where
// the stretch is free and the upload is what costs; the software renderer, whose stretch costs
// about what the per-pixel cut does, keeps the sharper edge.
class LiquidSurface {
  public:
    struct Style {
        float blobScale = 1.25f;      // width of a drop's bump (sigma), in drop radii
        float threshold = 0.49f;      // density at the surface: a lone drop shows about 1.5 radii
        float edge = 0.2f;            // least slope of the edge, as a fraction of the threshold
        float cellsPerRadius = 2.5f;  // grid resolution relative to the mean drop radius
        float rimShade = 0.88f;       // brightness just inside the edge (1: flat colour)
        enum class Cut { Automatic, PerPixel, PerCell } cut = Cut::Automatic;
    };

    LiquidSurface() = default;
    ~LiquidSurface();
    LiquidSurface(const LiquidSurface&) = delete;
    LiquidSurface& operator=(const LiquidSurface&) = delete;

    // Draws `drops` through `worldToScreen` (Camera::worldToScreenMatrix) into the painter's
    // target; `screenPixelsPerUnit` turns radii into screen pixels.
    void Draw(const LiquidView& drops, const glm::mat3& worldToScreen, float screenPixelsPerUnit,
              Painter& painter);
    // Frees the texture (the renderer is going away).
    void Reset();

    Style style;
    // Grid cells filled in the last draw (for tests and benchmarks).
    int lastCells() const { return lastCells_; }

  private:
    struct DeviceDrop {
        float x, y, r;
        float cr, cg, cb, ca;
    };
    SDL_Renderer* renderer_ = nullptr;
    void DrawCells(int bx0, int by0, int bw, int bh, float cell, const Letterbox& box, bool translucent);

    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    bool texturePerPixel_ = false;
    bool softwareRenderer_ = false;
    std::vector<DeviceDrop> device_;
    std::vector<float> field_;  // per cell: density, then red, green and blue weighted by it
    std::vector<float> alpha_;  // per cell, weighted alpha; only while some drop is translucent
    std::vector<float> wx_;
    struct Rgba {
        float r, g, b, a;
    };
    std::vector<Rgba> colour_;         // per cell: its own colour
    std::vector<float> columnWeight_;  // per pixel column: its weight in its quad of cells
    std::vector<int> quadStart_;       // per quad column: its first pixel column
    std::vector<uint8_t> quadKind_;    // per quad of the current row
    std::vector<uint32_t> quadColour_;
    int lastCells_ = 0;
};

}  // namespace sip
