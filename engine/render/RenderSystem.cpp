/*
 * Draws a frame by turning the enabled sprites and world drawers of each camera into one sorted
 * list, painting that list from its topmost opaque full-screen picture upward, then running the
 * overlays over the result. Render drives this once per frame, serves the queued captures and only
 * then presents. A capture goes through the same DrawFrame into a texture of its own, so it shares
 * the painter, the caches, the item list and the draw serial with the frames. Both ways in start
 * with SyncRenderer, because everything built on the SDL renderer must follow when the display
 * replaces it.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/EnabledComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/render/Camera.h"
#include "engine/render/CaptureWriter.h"
#include "engine/render/SpriteRenderer.h"

namespace sip {
// The caches come first because the painter and the static layers are built on references to them.
// The liquid layer comes last, as it is handed this object and may find the rest in place.
RenderSystem::RenderSystem(Display& display) : display_(display) {
    textures_ = std::make_unique<TextureCache>(display_.renderer());
    texts_ = std::make_unique<TextCache>(display_.renderer());
    painter_ = std::make_unique<Painter>(display_.renderer(), *textures_, *texts_);
    staticLayers_ = std::make_unique<StaticLayers>(*textures_, *texts_);
    rendererGeneration_ = display_.rendererGeneration();
    display_.Refresh();  // this engine's Screen learns the display's size before any scene loads
    liquid_ = std::make_unique<LiquidLayer>(*this);
}

// The static layers were given references to both caches, so they go before them.
RenderSystem::~RenderSystem() {
    staticLayers_.reset();
    liquid_.reset();
    texts_.reset();
    textures_.reset();
}

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

Connection RenderSystem::AddOverlay(int order, Overlay draw, const Object* owner) {
    return overlays_[order].AddListener(std::move(draw), owner);
}

Connection RenderSystem::AddWorldDrawer(int sortingLayer, int sortingOrder, int layer, WorldDrawer draw,
                                        const Object* owner) {
    return worldDrawers_[WorldPlace{sortingLayer, sortingOrder, layer}].AddListener(std::move(draw), owner);
}

// The cache objects stay and are only pointed at the new renderer, since the static layers hold
// references to them. What was composed or drawn on the old renderer is dropped first, and the
// painter is rebuilt because it takes its renderer at construction. With an unchanged generation
// this costs only the display's refresh.
void RenderSystem::SyncRenderer() {
    display_.Refresh();
    if (display_.rendererGeneration() == rendererGeneration_) return;
    rendererGeneration_ = display_.rendererGeneration();
    staticLayers_->Forget();
    liquid_->surface().Reset();
    textures_->SetRenderer(display_.renderer());
    texts_->SetRenderer(display_.renderer());
    painter_ = std::make_unique<Painter>(display_.renderer(), *textures_, *texts_);
}

void RenderSystem::Render() {
    StartupTrace::Scope timed(StartupTrace::Part::Draw);
    SyncRenderer();
    if (drawEveryFrame_) {
        SDL_Renderer* r = display_.renderer();
        SDL_SetRenderTarget(r, nullptr);
        const Letterbox& box = display_.letterbox();
        // An output of 1920 x 1080 with a box 1440 wide at x = 240 leaves bars at the sides, so
        // the whole output is cleared; a box that fills the output skips the clear.
        glm::ivec2 out = display_.outputSize();
        // The bars; DrawFrame covers the screen itself.
        if (box.x > 0.0f || box.y > 0.0f || box.w < float(out.x) || box.h < float(out.y)) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
        }
        DrawFrame(box);
        ++framesDrawn_;
    }
    std::vector<PendingCapture> captures;
    // The queue is emptied before any callback runs: a callback that requests another capture
    // appends to the fresh queue, served by the next Render, and does not disturb this loop.
    captures.swap(pendingCaptures_);
    for (PendingCapture& c : captures) {
        std::string error;
        SurfacePtr picture(CaptureSurface(c.superSize, &error, c.scope));
        c.taken(std::move(picture), error);
    }
    if (drawEveryFrame_) display_.Present();
    // Texts end their frame once per Render, after the captures have drawn too, whereas textures
    // do so in every DrawFrame.
    texts_->EndFrame();
}

void RenderSystem::DrawFrame(const Letterbox& target, bool overlays) {
    ++drawSerial_;
    painter_->Begin(target, display_.screenSize());
    const std::vector<Camera*>& cameras = Camera::allCameras();
    // Without a first camera that clears, nothing else would cover what the target held before.
    if (cameras.empty() || cameras.front()->clearFlags != CameraClearFlags::SolidColor)
        painter_->FillRect({0, 0, float(display_.screenSize().x), float(display_.screenSize().y)},
                           Color::Black());
    // A capture into another target uses what the frames composed but leaves it as it is.
    const Letterbox& frame = display_.letterbox();
    // The comparison is exact: a capture at twice the size has another width and scale, so it may
    // not compose.
    const bool mayCompose = target.x == frame.x && target.y == frame.y && target.w == frame.w &&
                            target.h == frame.h && target.scale == frame.scale;
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], int(i), mayCompose);
    // An overlay added while they draw may first show in the next frame.
    if (overlays)
        for (auto& [order, draw] : overlays_) draw.Invoke(*painter_);
    painter_->End();
    textures_->EndFrame();
}

void RenderSystem::DrawCamera(const Camera& camera, int slot, bool mayCompose) {
    Painter& p = *painter_;
    glm::ivec2 screen = display_.screenSize();
    std::vector<Item>& items = items_;
    items.clear();
    Engine& engine = Engine::Get();
    const glm::mat3 toScreen = camera.worldToScreenMatrix();
    const float ppu = camera.pixelsPerUnit();
    const float cameraRotation = camera.transform().rotation();
    for (SpriteRenderer* sr : EnabledComponents<SpriteRenderer>::Of(engine).InHierarchyOrder(engine)) {
        if (!sr->enabled() || !sr->sprite || !camera.cullingMask.Contains(sr->gameObject()->layer()))
            continue;
        const Sprite& sprite = *sr->sprite;
        const Transform& t = sr->transform();
        glm::vec3 scale = t.lossyScale();
        // The size takes the scale's magnitude and its sign goes into the flips below: 2 units at
        // scale -1.5 and 100 pixels per unit make 300 pixels, mirrored.
        glm::vec2 size = sprite.worldSize() * glm::vec2(std::abs(scale.x), std::abs(scale.y)) * ppu;
        if (size.x <= 0.0f || size.y <= 0.0f) continue;
        glm::vec3 pos = t.position();
        glm::vec3 sp = toScreen * glm::vec3(pos.x, pos.y, 1.0f);
        SpriteQuad q;
        // Flipped and negatively scaled cancel out, leaving the picture unmirrored.
        q.flipX = sr->flipX != (scale.x < 0.0f);
        q.flipY = sr->flipY != (scale.y < 0.0f);
        // A flip mirrors the picture about the object's position, as a negative scale would.
        q.pivot = sprite.pivot();
        if (q.flipX) q.pivot.x = 1.0f - q.pivot.x;
        if (q.flipY) q.pivot.y = 1.0f - q.pivot.y;
        q.rect = {sp.x - q.pivot.x * size.x, sp.y - q.pivot.y * size.y, size.x, size.y};
        q.rotation = t.rotation() - cameraRotation;
        q.tint = sr->color;
        // Off the screen whatever the rotation: skip.
        float reach = 0.5f * std::sqrt(size.x * size.x + size.y * size.y) +
                      std::max(std::abs(q.pivot.x - 0.5f) * size.x, std::abs(q.pivot.y - 0.5f) * size.y);
        if (sp.x + reach < 0.0f || sp.x - reach > float(screen.x) || sp.y + reach < 0.0f ||
            sp.y - reach > float(screen.y))
            continue;
        items.push_back({sr->sortingLayer, sr->sortingOrder, pos.z, int(items.size()), &sprite, q, nullptr});
    }
    // A world drawer sorts at z 0. Within the same layer and order, sprites with positive z are
    // drawn before it and those with negative z after it; sprites at exactly 0 also come before
    // it, having been added earlier.
    for (const auto& [place, draw] : worldDrawers_)
        if (camera.cullingMask.Contains(place.layer) && draw.listenerCount() > 0)
            items.push_back(
                {place.sortingLayer, place.sortingOrder, 0.0f, int(items.size()), nullptr, {}, &draw});
    // Ties keep the order added; std::sort with the index as the last key needs no buffer, as
    // std::stable_sort would.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.index < b.index;
    });

    // An opaque picture over the whole screen hides the clear and everything drawn before it:
    // drawing starts at the topmost such picture.
    size_t first = 0;
    bool covered = false;
    // Searches from the top down and stops at the first hit. World drawers never count as
    // covering, but those below the hit are skipped with the rest.
    if (hiddenSkipping_)
        for (size_t i = items.size(); i-- > 0 && !covered;)
            if (items[i].sprite && p.CoversScreen(*items[i].sprite, items[i].quad)) {
                first = i;
                covered = true;
            }
    const bool clears = camera.clearFlags == CameraClearFlags::SolidColor && !covered;
    Color bg = camera.backgroundColor;
    // The clear is opaque even when the camera's colour is not, which composing below relies on.
    bg.a = 1.0f;
    // The pictures up to the first world drawer may come composed, over an opaque start.
    size_t next = first;
    if (composing_ && (covered || clears)) {
        pictures_.clear();
        // Stops at the first world drawer, whose output cannot be known here. Draw returns how
        // many of these pictures it took care of: with first at 2 and 5 returned, the loop at the
        // end resumes at item 7.
        for (size_t i = first; i < items.size() && items[i].sprite; ++i)
            pictures_.push_back({items[i].sprite, items[i].quad});
        next += size_t(staticLayers_->Draw(p, slot, &camera, clears ? std::optional<Color>(bg) : std::nullopt,
                                           pictures_, mayCompose));
    }
    // Still at first means nothing came composed, so the background has yet to be painted;
    // otherwise it was passed to Draw along with the pictures.
    if (clears && next == first) p.FillRect({0, 0, float(screen.x), float(screen.y)}, bg);
    for (size_t i = next; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.extra)
            item.extra->Invoke(p, camera);
        else
            p.DrawSprite(*item.sprite, item.quad);
    }
}

SDL_Surface* RenderSystem::CaptureSurface(int superSize, std::string* error, CaptureScope scope) {
    SyncRenderer();
    SDL_Renderer* r = display_.renderer();
    glm::ivec2 screen = display_.screenSize();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    int limit = std::max(info.max_texture_width, info.max_texture_height);
    // SDL reports 0 when the renderer names no limit.
    if (limit <= 0) limit = 16384;
    // A request for 10 becomes 8; with a 1920 x 1080 screen and a limit of 8192 it then drops to
    // 4, as 1920 x 4 = 7680 fits. It never goes below 1, so a screen over the limit is left for
    // the texture creation to refuse.
    int factor = std::clamp(superSize, 1, 8);
    while (factor > 1 && (screen.x * factor > limit || screen.y * factor > limit)) --factor;
    int w = screen.x * factor, h = screen.y * factor;

    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
        if (error) *error = std::string("cannot make a capture target: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, target);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    Letterbox box;
    box.w = float(w);
    box.h = float(h);
    box.scale = float(factor);
    DrawFrame(box, scope == CaptureScope::Frame);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Read back before anything is presented: afterwards the contents are undefined.
    if (surface &&
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) != 0) {
        // A failed read falls through with a null surface, so the render target is still restored
        // and the texture destroyed.
        if (error) *error = std::string("cannot read the frame: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        surface = nullptr;
    } else if (!surface && error) {
        *error = "out of memory";
    }
    SDL_SetRenderTarget(r, previous);
    SDL_DestroyTexture(target);
    if (surface) {
        // A capture is opaque, whatever blending left in the alpha channel.
        for (int y = 0; y < h; ++y) {
            // The pitch counts bytes and may exceed w * 4, so the row is found in bytes before the
            // cast.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    size_t(y) * surface->pitch);
            for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
        }
    }
    return surface;
}

namespace {

// "shots/a.png" gives folder "shots" and name "a.png"; "/a.png" gives folder "/", and a bare
// "a.png" an empty folder.
CaptureFile FileFor(const std::string& pngPath, SurfacePtr picture) {
    CaptureFile file;
    file.picture = std::move(picture);
    const size_t slash = pngPath.rfind('/');
    file.folder.path = slash == std::string::npos ? "" : slash == 0 ? "/" : pngPath.substr(0, slash);
    file.name = slash == std::string::npos ? pngPath : pngPath.substr(slash + 1);
    return file;
}

}  // namespace

bool RenderSystem::Capture(const std::string& pngPath, int superSize, std::string* error) {
    std::string why;
    SurfacePtr picture(CaptureSurface(superSize, &why));
    if (!picture) {
        if (error) *error = pngPath + ": " + why;
        return false;
    }
    AtomicFile::Result written = FileFor(pngPath, std::move(picture)).Write();
    if (!written.ok && error) *error = written.error;
    return written.ok;
}

void RenderSystem::RequestCapture(const std::string& pngPath, int superSize) {
    RequestCapture(superSize, CaptureScope::Frame, [pngPath](SurfacePtr picture, const std::string& error) {
        if (!picture) {
            Log::Warning("Capture: " + pngPath + ": " + error);
            return;
        }
        CaptureFile file = FileFor(pngPath, std::move(picture));
        // Captures nothing, so it stays valid if the writer calls it after this callback has
        // returned.
        auto report = [](const AtomicFile::Result& r) {
            if (!r.ok) Log::Warning("Capture: " + r.error);
        };
        if (CaptureWriter* writer = CaptureWriter::Current())
            writer->Write(std::move(file), report);
        else
            report(file.Write());
    });
}

// Only queues: the picture is taken in the next pass through Render's capture loop, which runs
// even when drawing every frame is off.
void RenderSystem::RequestCapture(int superSize, CaptureScope scope, Taken taken) {
    pendingCaptures_.push_back({superSize, scope, std::move(taken)});
}

}  // namespace sip
