#include "engine/render/Sprite.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"

namespace sip {
namespace {

struct Library {
    std::string root = "content/art";
    std::map<std::tuple<std::string, float, float, float>, std::shared_ptr<const Sprite>> sprites;
    uint64_t nextUid = 1;
};
Library& Lib() {
    static Library lib;
    return lib;
}

// Cairo hands out premultiplied pixels; SDL blends straight alpha. Transparent pixels take a
// neighbour's colour so linear filtering does not pull dark fringes into the edges.
void Unpremultiply(uint32_t* px, int w, int h, int pitchWords) {
    for (int y = 0; y < h; ++y) {
        uint32_t* row = px + y * pitchWords;
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            uint32_t r = (((p >> 16) & 0xFF) * 255 + a / 2) / a;
            uint32_t g = (((p >> 8) & 0xFF) * 255 + a / 2) / a;
            uint32_t b = ((p & 0xFF) * 255 + a / 2) / a;
            row[x] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    }
    for (int y = 0; y < h; ++y) {
        uint32_t* row = px + y * pitchWords;
        for (int x = 0; x < w; ++x) {
            if (row[x] >> 24) continue;
            uint32_t found = 0;
            if (x > 0 && (row[x - 1] >> 24))
                found = row[x - 1];
            else if (x + 1 < w && (row[x + 1] >> 24))
                found = row[x + 1];
            else if (y > 0 && (row[x - pitchWords] >> 24))
                found = row[x - pitchWords];
            else if (y + 1 < h && (row[x + pitchWords] >> 24))
                found = row[x + pitchWords];
            if (found) row[x] = found & 0x00FFFFFFu;
        }
    }
}

}  // namespace

void Sprite::SetArtRoot(std::string root) {
    Lib().root = std::move(root);
}
const std::string& Sprite::artRoot() {
    return Lib().root;
}
void Sprite::ClearLibrary() {
    Lib().sprites.clear();
}

Sprite::~Sprite() {
    if (handle_) g_object_unref(static_cast<RsvgHandle*>(handle_));
}

std::shared_ptr<Sprite> Sprite::Make(std::string name, const void* data, size_t size, float pixelsPerUnit,
                                     glm::vec2 pivot, std::string* error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(static_cast<const guint8*>(data), size, &gerror);
    if (!handle) {
        *error = gerror ? gerror->message : "not an SVG picture";
        while (!error->empty() && std::isspace(static_cast<unsigned char>(error->back()))) error->pop_back();
        if (gerror) g_error_free(gerror);
        return nullptr;
    }
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        // No absolute width and height: fall back to the view box.
        gboolean hasViewBox = false;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox,
                                             &viewBox);
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    if (!(w > 0.0 && h > 0.0)) {
        g_object_unref(handle);
        *error = "the picture has no size";
        return nullptr;
    }
    std::shared_ptr<Sprite> s(new Sprite());
    s->path_ = std::move(name);
    s->pixelSize_ = {float(w), float(h)};
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->pivot_ = pivot;
    s->uid_ = Lib().nextUid++;
    s->handle_ = handle;
    return s;
}

std::shared_ptr<Sprite> Sprite::Placeholder(std::string name, float pixelsPerUnit, glm::vec2 pivot) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->path_ = std::move(name);
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->pixelSize_ = {s->pixelsPerUnit_, s->pixelsPerUnit_};
    s->pivot_ = pivot;
    s->placeholder_ = true;
    s->uid_ = Lib().nextUid++;
    return s;
}

std::shared_ptr<const Sprite> Sprite::Load(std::string_view path, float pixelsPerUnit, glm::vec2 pivot) {
    auto key = std::make_tuple(std::string(path), pixelsPerUnit, pivot.x, pivot.y);
    auto& lib = Lib();
    if (auto it = lib.sprites.find(key); it != lib.sprites.end()) return it->second;

    StartupTrace::Scope timed(StartupTrace::Part::ArtParse);
    std::string file = lib.root.empty() ? std::string(path) : lib.root + "/" + std::string(path);
    std::string error;
    std::shared_ptr<const Sprite> sprite;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "file not found";
    } else {
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string bytes = buffer.str();
        sprite = Make(std::string(path), bytes.data(), bytes.size(), pixelsPerUnit, pivot, &error);
    }
    if (!sprite) {
        Log::Warning("Sprite: cannot load " + file + " (" + error + "), showing a placeholder");
        sprite = Placeholder(std::string(path), pixelsPerUnit, pivot);
    }
    lib.sprites[key] = sprite;
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::FromSvg(std::string_view name, std::string_view svg,
                                              float pixelsPerUnit, glm::vec2 pivot) {
    std::string error;
    auto sprite = Make(std::string(name), svg.data(), svg.size(), pixelsPerUnit, pivot, &error);
    if (sprite) return sprite;
    Log::Warning("Sprite: cannot read " + std::string(name) + " (" + error + "), showing a placeholder");
    return Placeholder(std::string(name), pixelsPerUnit, pivot);
}

std::shared_ptr<const Sprite> Sprite::White(float sizePixels, float pixelsPerUnit) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->path_ = "white";
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->pixelSize_ = {sizePixels, sizePixels};
    s->white_ = true;
    s->uid_ = Lib().nextUid++;
    return s;
}

SDL_Surface* Sprite::Rasterize(float density) const {
    if (!(density > 0.0f)) density = 1.0f;
    return RasterizeSize(int(std::lround(pixelSize_.x * density)), int(std::lround(pixelSize_.y * density)));
}

SDL_Surface* Sprite::RasterizeSize(int width, int height) const {
    StartupTrace::Scope timed(StartupTrace::Part::ArtRaster);
    int w = std::clamp(width, 1, 4096);
    int h = std::clamp(height, 1, 4096);
    if (white_) {
        // A flat colour needs no resolution.
        w = h = 4;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    auto* px = static_cast<uint32_t*>(surface->pixels);
    int pitch = surface->pitch / 4;
    if (white_) {
        SDL_FillRect(surface, nullptr, 0xFFFFFFFFu);
        return surface;
    }
    if (placeholder_ || !handle_) {
        int check = std::max(1, std::min(w, h) / 8);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[y * pitch + x] = ((x / check + y / check) % 2) ? 0xFF000000u : 0xFFFF00FFu;
        return surface;
    }
    // Cairo's ARGB32 is the same memory layout as SDL's ARGB8888 on this machine's byte order.
    cairo_surface_t* cs = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                              CAIRO_FORMAT_ARGB32, w, h, surface->pitch);
    cairo_t* cr = cairo_create(cs);
    // Scaled on each axis, so a size off the picture's aspect stretches it as a scaled copy would
    // (a viewport alone would keep the aspect and leave margins).
    cairo_scale(cr, double(w) / double(pixelSize_.x), double(h) / double(pixelSize_.y));
    RsvgRectangle viewport{0.0, 0.0, double(pixelSize_.x), double(pixelSize_.y)};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(static_cast<RsvgHandle*>(handle_), cr, &viewport, &error)) {
        Log::Warning("Sprite: cannot draw " + path_ + " (" + (error ? error->message : "unknown error") +
                     ")");
        if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    cairo_surface_flush(cs);
    cairo_surface_destroy(cs);
    Unpremultiply(px, w, h, pitch);
    return surface;
}

}  // namespace sip
