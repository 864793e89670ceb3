// Prints a polygon collider traced from a picture's alpha, in the units the art's colliders use.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "AlphaOutline.h"

namespace {

// Reads the options, renders the picture to alpha, traces its largest shape, simplifies the
// outline and prints it as JSON in world units. The steps keep that order because tracing and
// simplifying work in image pixels, and only ToWorld changes the units. The polygon goes to stdout
// and messages go to stderr, so the output can be piped; the failures handled here return 2.
int Usage() {
    std::fprintf(stderr,
                 "usage: autopolygon PICTURE.svg [--pixels-per-unit N] [--threshold ALPHA] "
                 "[--tolerance UNITS] [--scale S]\n"
                 "  pixels per unit 100, alpha threshold 128 (0..254), tolerance 0.01 world units, "
                 "scale 4 (rendering detail)\n");
    return 2;
}

bool Number(const char* text, double* out) {
    char* end = nullptr;
    *out = std::strtod(text, &end);
    // Empty text leaves end at the start, and trailing letters stop it before the terminator, so
    // both "" and "4x" are refused.
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    double pixelsPerUnit = 100.0, threshold = 128.0, tolerance = 0.01, scale = 4.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double* value = arg == "--pixels-per-unit" ? &pixelsPerUnit
                        : arg == "--threshold"     ? &threshold
                        : arg == "--tolerance"     ? &tolerance
                        : arg == "--scale"         ? &scale
                                                   : nullptr;
        if (value) {
            if (i + 1 >= argc || !Number(argv[++i], value)) return Usage();
        } else if (path.empty() && arg.rfind("--", 0) != 0) {
            path = arg;
        } else {
            return Usage();
        }
    }
    // The tests are negated so that a NaN, which strtod accepts and which fails any comparison, is
    // refused too.
    if (path.empty() || !(pixelsPerUnit > 0.0) || !(threshold >= 0.0 && threshold < 255.0) ||
        !(tolerance >= 0.0) || !(scale > 0.0 && scale <= 16.0))
        return Usage();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "autopolygon: cannot read %s\n", path.c_str());
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto image = tools::RenderAlpha(text.str(), scale, &error);
    if (!image) {
        std::fprintf(stderr, "autopolygon: %s: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    const double pixelsPerImagePixel = double(image->width) / image->pictureWidth;
    auto outline = tools::TraceOutline(*image, int(threshold));
    // The default 0.01 units at 100 pixels per unit and 4 image pixels per picture pixel gives a
    // tolerance of 4 image pixels.
    outline = tools::SimplifyClosed(outline, float(tolerance * pixelsPerUnit * pixelsPerImagePixel));
    if (outline.size() < 3) {
        std::fprintf(stderr, "autopolygon: %s: nothing above the alpha threshold\n", path.c_str());
        return 2;
    }
    std::printf("%s\n", tools::PolygonJson(tools::ToWorld(outline, *image, float(pixelsPerUnit)), 3).c_str());
    return 0;
}
