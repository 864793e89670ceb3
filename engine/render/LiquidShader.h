#pragma once
#include <SDL2/SDL.h>

#include <cstddef>
#include <glm/mat3x3.hpp>
#include <memory>

#include "engine/liquidscene/LiquidView.h"
#include "engine/render/Display.h"

namespace sip {

class Painter;

// The liquid's surface on the GPU, through the GL context of SDL's OpenGL or OpenGL ES 2 renderer
// (WebGL 1 in the browser): the drops go up as one buffer a frame, 12 bytes a drop (x and y in
// screen pixels as floats, the four colour bytes); a density pass and a coarser colour pass add
// up their bumps in offscreen float targets, a pass finds the gaps the liquid closes in on, and a
// shading pass thresholds the density and colours it, with the rim, into the renderer's target.
// The fields and their cut are LiquidSurface's, so both paths draw the same picture.
class LiquidShader {
  public:
    // The colour grid's cells are this many density cells wide.
    static constexpr int kCoarse = 4;
    // One draw: LiquidSurface's grid for these drops and its style, already clamped.
    struct Frame {
        glm::mat3 worldToDevice{1.0f};  // world units to the target's device pixels
        float devicePerUnit = 1.0f;
        Letterbox box;                  // where the screen lands, device pixels
        float cell = 1.0f;              // density cell, device pixels
        int gridW = 1, gridH = 1;       // density cells over the whole box
        int bx0 = 0, by0 = 0, bw = 0, bh = 0;  // the density cells the drops reach
        int px0 = 0, py0 = 0, pw = 0, ph = 0;  // the box's pixels the drops reach
        int fillSteps = 0;              // colour cells a gap may span and still be filled
        float threshold = 0.7f, blobScale = 1.75f, colourScale = 2.5f;
        float rimShade = 0.88f, edge = 0.2f;
    };
    // Null when `renderer` has no GL context with what the passes need (shaders, float targets).
    static std::unique_ptr<LiquidShader> Create(SDL_Renderer* renderer);
    virtual ~LiquidShader() = default;

    // Draws into the painter's current target; false when nothing could be drawn this way.
    virtual bool Draw(const LiquidView& drops, const Frame& frame, Painter& painter) = 0;
    size_t lastUploadBytes() const { return lastUploadBytes_; }
    size_t lastDrops() const { return lastDrops_; }

  protected:
    size_t lastUploadBytes_ = 0;
    size_t lastDrops_ = 0;
};

}  // namespace sip
