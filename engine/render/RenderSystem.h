#pragma once
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/liquid/LiquidView.h"
#include "engine/render/Display.h"
#include "engine/render/LiquidSurface.h"
#include "engine/render/Painter.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

namespace sip {

class Camera;

// Draws every frame: each enabled Camera in depth order (clearing to its background colour, then
// its layers' SpriteRenderers, world drawers and the liquid surface, sorted together), then the
// screen-space overlays (the UI) in their order, then presents. Captures render the same frame
// again offscreen at any multiple of the screen's size.
//
//   engine.AddSystem<RenderSystem>(display);
class RenderSystem final : public EngineSystem {
  public:
    explicit RenderSystem(Display& display);
    ~RenderSystem() override;
    // The render system of the current engine, or nullptr.
    static RenderSystem* Current();

    Display& display() { return display_; }

    void Render() override;
    // Draws the whole frame into the current render target, the screen landing at `target`.
    void DrawFrame(const Letterbox& target);
    // When false, Render() neither draws nor presents (a headless run that only needs captures);
    // captures still draw the current state.
    void SetDrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }
    uint64_t framesDrawn() const { return framesDrawn_; }

    // --- Liquid -------------------------------------------------------------------------------
    // The live particles where they are stored; asked once per drawn frame, read while drawing it.
    using LiquidSource = std::function<LiquidView()>;
    void SetLiquidSource(LiquidSource source) { liquidSource_ = std::move(source); }
    // Where the liquid sits among sprites (as a SpriteRenderer would) and the layer whose cameras show it.
    void SetLiquidSorting(int sortingLayer, int sortingOrder, int layer = 0);
    LiquidSurface& liquidSurface() { return liquid_; }

    // --- Extra drawing ------------------------------------------------------------------------
    // Screen-space drawing after every camera, lowest order first (the UI, indicators, ad
    // placeholders). Returns an id for RemoveOverlay.
    using Overlay = std::function<void(Painter&)>;
    int AddOverlay(int order, Overlay draw);
    // World-space drawing sorted among the sprites of each camera that shows `layer`.
    using WorldDrawer = std::function<void(Painter&, const Camera&)>;
    int AddWorldDrawer(int sortingLayer, int sortingOrder, int layer, WorldDrawer draw);
    void RemoveOverlay(int id);
    void RemoveWorldDrawer(int id) { RemoveOverlay(id); }

    // --- Capture ------------------------------------------------------------------------------
    // The current frame as an ARGB8888 surface of superSize times the screen (1..8); the caller
    // frees it. nullptr and `error` set on failure.
    SDL_Surface* CaptureSurface(int superSize, std::string* error = nullptr);
    // Writes the current frame as PNG. False and `error` set when it cannot.
    bool Capture(const std::string& pngPath, int superSize = 1, std::string* error = nullptr);
    // Captures at the end of the next drawn frame (a capture asked for during a frame shows that
    // frame complete).
    void RequestCapture(const std::string& pngPath, int superSize = 1);

    Painter& painter() { return *painter_; }
    TextureCache& textures() { return *textures_; }

  private:
    struct Extra {
        int id;
        int order;  // overlays
        int sortingLayer, sortingOrder, layer;
        Overlay overlay;
        WorldDrawer world;
    };
    void SyncRenderer();
    void DrawCamera(const Camera& camera);

    Display& display_;
    uint32_t rendererGeneration_ = 0;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<Painter> painter_;
    LiquidSurface liquid_;
    LiquidSource liquidSource_;
    LiquidView drops_;
    bool dropsFetched_ = false;
    int liquidId_ = 0;
    std::vector<Extra> overlays_, worldDrawers_;
    int nextId_ = 1;
    bool drawEveryFrame_ = true;
    uint64_t framesDrawn_ = 0;
    struct PendingCapture {
        std::string path;
        int superSize;
    };
    std::vector<PendingCapture> pendingCaptures_;
};

}  // namespace sip
