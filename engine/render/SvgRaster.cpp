#include "engine/render/SvgRaster.h"

#if SIP_ART_SVG
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <libxml/parser.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#endif

#include "engine/render/PixelOps.h"

namespace sip {

#if SIP_ART_SVG

namespace {

// librsvg's reading of a document; null with `error` when it cannot.
RsvgHandle* Parse(const void* data, size_t size, glm::vec2* pixelSize, std::string* error) {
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
    if (w > SvgRaster::kMaxSide || h > SvgRaster::kMaxSide) {
        g_object_unref(handle);
        *error = "the picture declares " + std::to_string(long(w)) + "x" + std::to_string(long(h)) +
                 " pixels, more than " + std::to_string(int(SvgRaster::kMaxSide)) + " a side";
        return nullptr;
    }
    *pixelSize = {float(w), float(h)};
    return handle;
}

// What one SAX pass (the XML parser librsvg reads with, no tree built) tells of a document.
struct QuickLook {
    xmlParserCtxtPtr parser = nullptr;
    bool seenRoot = false;
    bool svgRoot = false;
    // Nothing librsvg would do more with than read elements: no DOCTYPE (entities), processing
    // instructions (style sheets) or XInclude.
    bool plain = true;
    bool rootOnly = false;  // stop at the root element
    std::string width, height, viewBox;

    // librsvg will read it at once: no need to look further.
    void NotPlain() {
        plain = false;
        xmlStopParser(parser);
    }
};

constexpr const char* kSvgNamespace = "http://www.w3.org/2000/svg";
constexpr const char* kXIncludeNamespace = "http://www.w3.org/2001/XInclude";

bool Is(const xmlChar* a, const char* b) {
    return a && std::strcmp(reinterpret_cast<const char*>(a), b) == 0;
}

void OnElement(void* user, const xmlChar* name, const xmlChar*, const xmlChar* uri, int, const xmlChar**,
               int attributeCount, int, const xmlChar** attributes) {
    auto* look = static_cast<QuickLook*>(user);
    if (Is(uri, kXIncludeNamespace)) look->NotPlain();
    if (look->seenRoot) return;
    look->seenRoot = true;
    look->svgRoot = Is(name, "svg") && Is(uri, kSvgNamespace);
    // Five entries an attribute: name, prefix, namespace, value start, value end.
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** a = attributes + 5 * i;
        if (a[2]) continue;
        std::string value(reinterpret_cast<const char*>(a[3]), size_t(a[4] - a[3]));
        if (Is(a[0], "width")) look->width = std::move(value);
        if (Is(a[0], "height")) look->height = std::move(value);
        if (Is(a[0], "viewBox")) look->viewBox = std::move(value);
    }
    if (look->rootOnly) xmlStopParser(look->parser);
}

// A length in plain pixels ("128", "64.5", "20px") above 0; anything else (units, percentages,
// exponents, spaces) is left to librsvg.
bool PlainPixels(const std::string& text, float* out) {
    std::string_view v(text);
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    size_t digits = 0, dots = 0;
    for (char c : v) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        else if (c == '.' && ++dots == 1)
            continue;
        else
            return false;
    }
    if (digits == 0 || v.front() == '.' || v.back() == '.') return false;
    const double pixels = std::strtod(std::string(v).c_str(), nullptr);
    if (!(pixels > 0.0)) return false;
    *out = float(pixels);
    return true;
}

// The size librsvg would give, when a quick pass is sure of it and of the document reading.
bool QuickSize(const std::string& text, glm::vec2* size) {
    if (text.size() > size_t(INT32_MAX)) return false;
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = OnElement;
    sax.internalSubset = [](void* user, const xmlChar*, const xmlChar*, const xmlChar*) {
        static_cast<QuickLook*>(user)->NotPlain();
    };
    sax.processingInstruction = [](void* user, const xmlChar*, const xmlChar*) {
        static_cast<QuickLook*>(user)->NotPlain();
    };
    // Errors only make the answer "not sure": librsvg then reads it and says what is wrong.
    sax.serror = [](void*, auto*) {};
    QuickLook look;
    look.parser = xmlCreatePushParserCtxt(&sax, &look, nullptr, 0, nullptr);
    if (!look.parser) return false;
    const bool wellFormed =
        xmlParseChunk(look.parser, text.data(), int(text.size()), 1) == 0 && look.parser->wellFormed;
    xmlFreeParserCtxt(look.parser);
    if (!wellFormed) return false;
    return look.svgRoot && look.plain && PlainPixels(look.width, &size->x) &&
           PlainPixels(look.height, &size->y);
}

}  // namespace

bool SvgRaster::Available() {
    return true;
}

bool SvgRaster::DeclaredSize(const std::string& text, glm::vec2* size, std::string* error) {
    if (text.size() > size_t(INT32_MAX)) {
        *error = "too large to read";
        return false;
    }
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = OnElement;
    sax.serror = [](void*, auto*) {};
    QuickLook look;
    look.rootOnly = true;
    look.parser = xmlCreatePushParserCtxt(&sax, &look, nullptr, 0, nullptr);
    if (!look.parser) {
        *error = "cannot be read";
        return false;
    }
    xmlParseChunk(look.parser, text.data(), int(text.size()), 1);
    xmlFreeParserCtxt(look.parser);
    if (!look.svgRoot) {
        *error = "not an SVG picture";
        return false;
    }
    if (PlainPixels(look.width, &size->x) && PlainPixels(look.height, &size->y)) return true;
    if (look.width.empty() && look.height.empty()) {
        // The view box's width and height: four numbers, separated by blanks or commas.
        std::string box = look.viewBox;
        for (char& c : box)
            if (c == ',') c = ' ';
        const char* p = box.c_str();
        char* end = nullptr;
        double v[4];
        int n = 0;
        for (; n < 4; ++n, p = end) {
            v[n] = std::strtod(p, &end);
            if (end == p) break;
        }
        if (n == 4 && v[2] > 0.0 && v[3] > 0.0) {
            *size = {float(v[2]), float(v[3])};
            return true;
        }
        *error = "the picture declares no size (no width and height, no view box)";
        return false;
    }
    // Units or percentages: librsvg's own reading says what they come to.
    std::string why;
    RsvgHandle* handle = Parse(text.data(), text.size(), size, &why);
    if (!handle) {
        *error = why;
        return false;
    }
    g_object_unref(handle);
    return true;
}

std::unique_ptr<SvgRaster> SvgRaster::Read(const void* data, size_t size, glm::vec2* pixelSize,
                                           std::string* error) {
    glm::vec2 read{};
    RsvgHandle* handle = Parse(data, size, &read, error);
    if (!handle) return nullptr;
    std::unique_ptr<SvgRaster> svg(new SvgRaster());
    svg->handle_ = handle;
    svg->size_ = read;
    *pixelSize = read;
    return svg;
}

std::unique_ptr<SvgRaster> SvgRaster::ReadOnDraw(std::string text, glm::vec2* pixelSize, std::string* error) {
    glm::vec2 size{};
    if (!QuickSize(text, &size) || size.x > kMaxSide || size.y > kMaxSide)
        return Read(text.data(), text.size(), pixelSize, error);
    std::unique_ptr<SvgRaster> svg(new SvgRaster());
    svg->text_ = std::move(text);
    svg->size_ = size;
    *pixelSize = size;
    return svg;
}

void SvgRaster::Prepare() const {
    if (handle_ || text_.empty()) return;
    glm::vec2 read{};
    handle_ = Parse(text_.data(), text_.size(), &read, &parseError_);
    std::string().swap(text_);
}

SvgRaster::~SvgRaster() {
    if (handle_) g_object_unref(static_cast<RsvgHandle*>(handle_));
}

bool SvgRaster::Draw(SDL_Surface* target, Fit, std::string* error) const {
    Prepare();
    if (!handle_) {
        *error = parseError_;
        return false;
    }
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

std::unique_ptr<SvgRaster> SvgRaster::ReadOnDraw(std::string text, glm::vec2* pixelSize, std::string* error) {
    return Read(text.data(), text.size(), pixelSize, error);
}

bool SvgRaster::DeclaredSize(const std::string&, glm::vec2*, std::string* error) {
    *error = "this build reads no SVG";
    return false;
}

void SvgRaster::Prepare() const {}

SvgRaster::~SvgRaster() = default;

bool SvgRaster::Draw(SDL_Surface*, Fit, std::string* error) const {
    *error = "this build draws no SVG";
    return false;
}

#endif

}  // namespace sip
