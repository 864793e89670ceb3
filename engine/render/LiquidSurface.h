#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/liquidscene/LiquidView.h"
#include "engine/render/Display.h"
#include "engine/render/LiquidShader.h"

namespace sip {

class Painter;

// Draws liquid particles as one body of liquid. Every drop adds a Gaussian bump to a density field
// on a grid a few device pixels per cell; where the density passes the threshold the liquid shows,
// with a smooth anti-aliased edge and a darker rim just inside it. Its colour comes from a second,
// wider and coarser field of the drops' colours, so neighbouring drops of slightly different
// colours blend smoothly and two colours meet in a soft band. A gap that liquid closes in on from
// every side within `fillReach` (a liquid torn thin by a tilt, the room a topping takes) is filled
// with the colour around it: a thinning liquid gets thinner, it does not break into holes.
//
// On a renderer with OpenGL ES 2 / WebGL 1 shaders (LiquidShader) the same fields are made and cut
// on the GPU from one buffer of 12 bytes a drop. Otherwise the fields are made here and cut either
// per device pixel into a texture drawn unscaled (an edge one pixel wide), or per cell into a small
// texture the renderer stretches with linear filtering (a tenth of the pixels to fill and upload).
// The software renderer takes the per-pixel cut: it is the reference.
class LiquidSurface {
  public:
    struct Style {
        float blobScale = 1.75f;      // width of a drop's bump (sigma), in drop radii
        float threshold = 0.7f;       // density at the surface: a lone drop shows about 1.5 radii
        float edge = 0.2f;            // least slope of the edge, as a fraction of the threshold
        float cellsPerRadius = 1.6f;  // grid resolution relative to the mean drop radius
        float rimShade = 0.88f;       // brightness just inside the edge (1: flat colour)
        float colourScale = 2.5f;     // width of a drop's colour (sigma), in drop radii
        float fillReach = 20.0f;      // widest gap that is filled when closed in, in drop radii
        enum class Cut { Automatic, PerPixel, PerCell } cut = Cut::Automatic;
        // Off: the GPU's shaders are never used (the fields are always made here).
        bool shaders = true;
    };
    // The colour field's cells are this many density cells wide.
    static constexpr int kCoarse = LiquidShader::kCoarse;

    LiquidSurface();
    ~LiquidSurface();
    LiquidSurface(const LiquidSurface&) = delete;
    LiquidSurface& operator=(const LiquidSurface&) = delete;

    // Draws `drops` through `worldToScreen` (Camera::worldToScreenMatrix) into the painter's
    // target; `screenPixelsPerUnit` turns radii into screen pixels.
    void Draw(const LiquidView& drops, const glm::mat3& worldToScreen, float screenPixelsPerUnit,
              Painter& painter);
    // Frees the texture and the GPU's resources (the renderer is going away).
    void Reset();

    Style style;
    // Grid cells filled in the last draw on the CPU (for tests and benchmarks).
    int lastCells() const { return lastCells_; }
    // Bytes handed to the renderer for the liquid in the last draw: the drop buffer on the GPU
    // path, the texture's written texels otherwise.
    size_t lastUploadBytes() const { return lastUploadBytes_; }
    // Drops drawn in the last draw.
    size_t lastDrops() const { return lastDrops_; }
    // Whether the last draw went through the GPU's shaders.
    bool lastOnGpu() const { return lastOnGpu_; }

  private:
    struct DeviceDrop {
        float x, y, r;
        float cr, cg, cb, ca;
    };
    struct Rgba {
        float r, g, b, a;
    };
    void Forget(SDL_Renderer* renderer);
    bool Gather(const LiquidView& drops, const glm::mat3& worldToScreen, float devicePerUnit,
                const Painter& painter);
    void Splat();
    void Fill();
    void Combine();
    void DrawPixels(const Letterbox& box);
    void DrawCells(const Letterbox& box);
    bool DrawOnGpu(const LiquidView& drops, const glm::mat3& worldToScreen, float devicePerUnit,
                   Painter& painter);
    // The pixels of the box between the first and the last cell centre of the reached part.
    bool PixelSpan(const Letterbox& box, int& px0, int& py0, int& pw, int& ph) const;
    int FillSteps() const;
    bool EnsureTexture(int w, int h, bool perPixel);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
    bool texturePerPixel_ = false;
    bool softwareRenderer_ = false;
    std::unique_ptr<LiquidShader> shader_;
    bool shaderTried_ = false;

    std::vector<DeviceDrop> device_;
    bool translucent_ = false;
    float meanRadius_ = 0.0f;
    // The density grid: cell size in device pixels, the reached part (cells bx0..bx0+bw-1).
    float cell_ = 1.0f;
    int bx0_ = 0, by0_ = 0, bw_ = 0, bh_ = 0;
    // The colour grid (kCoarse density cells a cell), the part the drops reach.
    int cx0_ = 0, cy0_ = 0, cw_ = 0, ch_ = 0;

    std::vector<float> density_;  // per cell: the drops' density
    std::vector<float> wide_;     // per colour cell: weight, then red, green, blue, alpha weighted by it
    std::vector<float> full_;     // per colour cell: the least density over its cells
    std::vector<float> fill_;     // per colour cell: 1 where filled, then its red, green, blue, alpha
    std::vector<float> field_;    // per cell: the density with the filled gaps
    std::vector<Rgba> coarseColour_;  // per colour cell: its colour
    std::vector<Rgba> colour_;        // per cell: its colour
    std::vector<float> wx_;
    std::vector<float> columnWeight_;  // per pixel column: its weight in its quad of cells
    std::vector<int> quadStart_;       // per quad column: its first pixel column
    std::vector<uint8_t> quadKind_;    // per quad of the current row
    std::vector<uint32_t> quadColour_;
    std::vector<std::pair<SDL_Rect, SDL_Rect>> bands_;  // the texture's parts to draw, and where
    int lastCells_ = 0;
    size_t lastUploadBytes_ = 0;
    size_t lastDrops_ = 0;
    bool lastOnGpu_ = false;
};

}  // namespace sip
