#pragma once
#include <functional>
#include <vector>

#include "engine/core/ScopedConnection.h"
#include "engine/liquidscene/LiquidView.h"
#include "engine/render/LiquidSurface.h"

namespace sip {

class Camera;
class Painter;
class RenderSystem;

// The liquid as one layer of the world: the live drops drawn as one LiquidSurface, sorted among
// the sprites of every camera that shows its layer (as a SpriteRenderer with the same sorting
// layer and order would be). It registers its own world drawer with the renderer and removes it
// when it goes. The drops come from the running engine's liquid solver unless another source is
// set, read where they are stored.
class LiquidLayer {
  public:
    explicit LiquidLayer(RenderSystem& render);
    ~LiquidLayer();
    LiquidLayer(const LiquidLayer&) = delete;
    LiquidLayer& operator=(const LiquidLayer&) = delete;

    // The drops to draw, where they are stored; asked once per drawn frame and read while drawing
    // it. Null draws nothing.
    using Source = std::function<LiquidView()>;
    void SetSource(Source source) { source_ = std::move(source); }
    // The live drops of every emitter of the running engine: its physics world's liquid.
    static LiquidView LiveDrops();
    void SetSorting(int sortingLayer, int sortingOrder, int layer = 0);
    LiquidSurface& surface() { return surface_; }

  private:
    void Register();
    void Draw(Painter& painter, const Camera& camera);

    RenderSystem& render_;
    ScopedConnection drawer_;
    int sortingLayer_ = 0, sortingOrder_ = 0, layer_ = 0;
    Source source_ = LiveDrops;
    LiquidSurface surface_;
    LiquidView drops_;
    uint64_t dropsOfDraw_ = 0;  // the RenderSystem draw the drops were fetched for
};

}  // namespace sip
