// iconpng SVG SIZE PNG: draws the SVG into a SIZE x SIZE picture (the icon theme's bitmap sizes).
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Renders the picture through librsvg onto a square cairo surface and saves that as a PNG,
// returning 2 for bad arguments or an unreadable picture and 1 when drawing or saving fails.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: iconpng SVG SIZE PNG\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number, which the size check below refuses.
    const int size = std::atoi(argv[2]);
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &error);
    if (!svg || size <= 0) {
        std::fprintf(stderr, "iconpng: cannot read %s\n", argv[1]);
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(size), double(size)};
    const bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
    cairo_destroy(cr);
    const std::string out = argv[3];
    std::error_code ec;
    // ec is not read: a bare file name has no parent to create, and a real failure shows when the
    // PNG is written.
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
    const bool written = drawn && cairo_surface_write_to_png(surface, out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    g_object_unref(svg);
    if (!written) std::fprintf(stderr, "iconpng: cannot draw %s into %s\n", argv[1], out.c_str());
    return written ? 0 : 1;
}
