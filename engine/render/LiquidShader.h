#pragma once
#include <SDL2/SDL.h>

#include <cstddef>
#include <glm/mat3x3.hpp>
#include <memory>

#include "engine/liquidscene/LiquidView.h"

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
    // What one draw needs of the surface's style, already clamped.
    struct Frame {
        glm::mat3 worldToScreen{1.0f};
        float devicePerUnit = 1.0f;
        float threshold = 0.7f, blobScale = 1.75f, colourScale = 2.5f, cellsPerRadius = 2.5f;
        float rimShade = 0.88f, edge = 0.2f, fillReach = 20.0f;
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
