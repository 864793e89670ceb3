#pragma once
#include <SDL2/SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Signal.h"
#include "engine/liquidscene/LiquidDrop.h"
#include "engine/render/CaptureFile.h"
#include "engine/render/Display.h"
#include "engine/render/LiquidLayer.h"
#include "engine/render/LiquidSurface.h"
#include "engine/render/Painter.h"
#include "engine/render/StaticLayers.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

namespace sip {

class Camera;

// Draws every frame: each enabled Camera in depth order (clearing to its background colour, then
// its layers' SpriteRenderers and world drawers, the liquid layer among them, sorted together), then the
// screen-space overlays (the UI) in their order, then presents. Captures render the same frame
// again offscreen at any multiple of the screen's size. Nothing under an opaque picture that covers
// the screen is drawn, and a camera's pictures below its first world drawer that hold still are
// drawn from one composed texture (StaticLayers).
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
    // Draws the whole frame into the current render target, the screen landing at `target`;
    // without `overlays` only the cameras' scene.
    void DrawFrame(const Letterbox& target, bool overlays = true);
    // When false, Render() neither draws nor presents (a headless run that only needs captures);
    // captures still draw the current state.
    void SetDrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }
    uint64_t framesDrawn() const { return framesDrawn_; }
    // Counts DrawFrame calls (frames and captures), so drawers can tell one drawing from the next.
    uint64_t drawSerial() const { return drawSerial_; }

    // --- Liquid -------------------------------------------------------------------------------
    // The liquid layer drawn on this renderer (LiquidLayer): by default the engine's live drops.
    LiquidLayer& liquid() { return *liquid_; }
    using LiquidSource = LiquidLayer::Source;
    void SetLiquidSource(LiquidSource source) { liquid_->SetSource(std::move(source)); }
    // Where the liquid sits among sprites (as a SpriteRenderer would) and the layer whose cameras show it.
    void SetLiquidSorting(int sortingLayer, int sortingOrder, int layer = 0) {
        liquid_->SetSorting(sortingLayer, sortingOrder, layer);
    }
    LiquidSurface& liquidSurface() { return liquid_->surface(); }

    // --- Extra drawing ------------------------------------------------------------------------
    // Screen-space drawing after every camera, lowest order first, equal orders in the order added
    // (the UI, indicators, ad placeholders). Drawing stops when the connection ends (or `owner` dies).
    using Overlay = std::function<void(Painter&)>;
    Connection AddOverlay(int order, Overlay draw, const Object* owner = nullptr);
    // World-space drawing sorted among the sprites of each camera that shows `layer`.
    using WorldDrawer = std::function<void(Painter&, const Camera&)>;
    Connection AddWorldDrawer(int sortingLayer, int sortingOrder, int layer, WorldDrawer draw,
                              const Object* owner = nullptr);

    // --- Capture ------------------------------------------------------------------------------
    // What a capture shows: the whole frame, or the cameras' scene alone (no UI, no overlays).
    enum class CaptureScope { Frame, Scene };
    // The current frame as an ARGB8888 surface of superSize times the screen (1..8); the caller
    // frees it. nullptr and `error` set on failure.
    SDL_Surface* CaptureSurface(int superSize, std::string* error = nullptr, CaptureScope scope = CaptureScope::Frame);
    // Writes the current frame as PNG, whole or not at all (AtomicFile). False and `error` set when
    // it cannot.
    bool Capture(const std::string& pngPath, int superSize = 1, std::string* error = nullptr);
    // Captures at the end of the next drawn frame (a capture asked for during a frame shows that
    // frame complete); the file is written by the engine's CaptureWriter when it has one.
    void RequestCapture(const std::string& pngPath, int superSize = 1);
    // The same, handing the picture (or nullptr and the error) to `taken` at the end of the frame.
    using Taken = std::function<void(SurfacePtr picture, const std::string& error)>;
    void RequestCapture(int superSize, CaptureScope scope, Taken taken);

    // The old drawing path, for comparing pictures: density-step textures only, every camera clears
    // and draws everything under whatever covers it, and nothing is composed.
    void SetReferenceDrawing(bool on) {
        textures_->SetExactSizes(!on);
        hiddenSkipping_ = !on;
        composing_ = !on;
    }

    // Off: every picture is drawn one by one (benchmarks and tests compare the two).
    void SetComposingStaticLayers(bool on) { composing_ = on; }

    Painter& painter() { return *painter_; }
    TextureCache& textures() { return *textures_; }
    StaticLayers& staticLayers() { return *staticLayers_; }

  private:
    // World drawers of one place in the sorting, for the cameras that show `layer`.
    struct WorldPlace {
        int sortingLayer, sortingOrder, layer;
        auto operator<=>(const WorldPlace&) const = default;
    };
    void SyncRenderer();
    // `slot`: the camera's place in the frame; `mayCompose`: the frame's own target.
    void DrawCamera(const Camera& camera, int slot, bool mayCompose);

    struct Item {
        int sortingLayer, sortingOrder;
        float z;
        int index;  // order added
        const Sprite* sprite;
        SpriteQuad quad;
        const Signal<Painter&, const Camera&>* extra;
    };
    std::vector<Item> items_;  // kept between frames so a steady frame allocates nothing
    bool hiddenSkipping_ = true;
    bool composing_ = true;
    std::vector<StaticLayers::Picture> pictures_;

    Display& display_;
    uint32_t rendererGeneration_ = 0;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<StaticLayers> staticLayers_;
    // Places are never erased, so a signal stays put while it draws.
    std::map<int, Signal<Painter&>> overlays_;
    std::map<WorldPlace, Signal<Painter&, const Camera&>> worldDrawers_;
    bool drawEveryFrame_ = true;
    uint64_t framesDrawn_ = 0;
    uint64_t drawSerial_ = 0;
    std::unique_ptr<LiquidLayer> liquid_;
    struct PendingCapture {
        int superSize;
        CaptureScope scope;
        Taken taken;
    };
    std::vector<PendingCapture> pendingCaptures_;
};

}  // namespace sip
