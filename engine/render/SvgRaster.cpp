#include "engine/render/SvgRaster.h"

#if SIP_ART_SVG
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cctype>
#endif

#include "engine/render/PixelOps.h"

namespace sip {

#if SIP_ART_SVG

bool SvgRaster::Available() {
    return true;
}

std::unique_ptr<SvgRaster> SvgRaster::Read(const void* data, size_t size, glm::vec2* pixelSize,
                                           std::string* error) {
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
    std::unique_ptr<SvgRaster> svg(new SvgRaster());
    svg->handle_ = handle;
    svg->size_ = {float(w), float(h)};
    *pixelSize = svg->size_;
    return svg;
}

SvgRaster::~SvgRaster() {
    if (handle_) g_object_unref(static_cast<RsvgHandle*>(handle_));
}

bool SvgRaster::Draw(SDL_Surface* target, Fit, std::string* error) const {
    const int w = target->w, h = target->h;
    // Cairo's ARGB32 is the same memory layout as SDL's ARGB8888 on this machine's byte order.
    cairo_surface_t* cs = cairo_image_surface_create_for_data(static_cast<unsigned char*>(target->pixels),
                                                              CAIRO_FORMAT_ARGB32, w, h, target->pitch);
    cairo_t* cr = cairo_create(cs);
    // Scaled on each axis, so a size off the picture's aspect stretches it as a scaled copy would
    // (a viewport alone would keep the aspect and leave margins).
    cairo_scale(cr, double(w) / double(size_.x), double(h) / double(size_.y));
    RsvgRectangle viewport{0.0, 0.0, double(size_.x), double(size_.y)};
    GError* gerror = nullptr;
    const bool drawn = rsvg_handle_render_document(static_cast<RsvgHandle*>(handle_), cr, &viewport, &gerror);
    if (!drawn) *error = gerror ? gerror->message : "unknown error";
    if (gerror) g_error_free(gerror);
    cairo_destroy(cr);
    cairo_surface_flush(cs);
    cairo_surface_destroy(cs);
    Unpremultiply(static_cast<uint32_t*>(target->pixels), w, h, target->pitch / 4);
    return drawn;
}

#else

bool SvgRaster::Available() {
    return false;
}

std::unique_ptr<SvgRaster> SvgRaster::Read(const void*, size_t, glm::vec2*, std::string* error) {
    *error = "this build draws no SVG (its art comes pre-rendered as PNG)";
    return nullptr;
}

SvgRaster::~SvgRaster() = default;

bool SvgRaster::Draw(SDL_Surface*, Fit, std::string* error) const {
    *error = "this build draws no SVG";
    return false;
}

#endif

}  // namespace sip
