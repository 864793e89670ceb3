// Drawing every picture of the game from its SVG against drawing it from the pre-rendered PNGs, at
// the sizes a 1080x1920 screen draws them (the close camera's 0.96 device pixels per SVG pixel),
// at the renderer's density steps around it (0.71 and 1.0) and at twice that (a denser phone):
//   density <d> pictures <n> svg_ms <total> png_ms <total> ratio <png/svg> png_warm_ms <total>
//   png_steady_ms <total>
// Totals of the median of --runs runs per picture, as the renderer asks for a size in passing (its
// density steps). png_ms decodes its file each time (the first draw of a picture); png_warm_ms finds
// it decoded, as a second size drawn soon after does; png_steady_ms is the same size asked for as a
// steady one (as sharp as it can, from a file twice the size where there is one), decoded afresh.
#include <SDL2/SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/PngArtManifest.h"
#include "engine/render/Sprite.h"

using namespace sip;

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Milliseconds to draw `picture` from `source` at `density`, the median of `runs`; `cold` loads it
// afresh each time, so nothing decoded is kept.
double DrawMs(ArtSource source, const std::string& picture, float density, int runs, bool cold,
              bool steady = false) {
    std::vector<double> times;
    Sprite::SetArtSource(source);
    for (int i = 0; i < runs; ++i) {
        if (cold) Sprite::ClearLibrary();
        auto sprite = Sprite::Load(picture);
        auto start = std::chrono::steady_clock::now();
        const glm::vec2 size = sprite->pixelSize() * density;
        SDL_Surface* s = steady ? sprite->RasterizeSize(int(std::lround(size.x)), int(std::lround(size.y)))
                                : sprite->Rasterize(density);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        SDL_FreeSurface(s);
    }
    return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"SVG against pre-rendered PNG pictures"};
    int runs = 3;
    std::string art = std::string(SIP_CONTENT_DIR) + "/art", png = SIP_ART_PNG_DIR;
    app.add_option("--runs", runs, "draws per picture and size (the median counts)")
        ->check(CLI::Range(1, 100));
    app.add_option("--png", png, "the folder of pre-rendered pictures");
    CLI11_PARSE(app, argc, argv);
    if (!Sprite::HasSvgSource()) {
        std::fprintf(stderr, "this build draws no SVG\n");
        return 1;
    }
    std::string error;
    const PngArtManifest manifest = PngArtManifest::Read(png, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s (build the target sip_art_png)\n", error.c_str());
        return 1;
    }
    Sprite::SetArtRoot(art);
    Sprite::SetPngRoot(png);
    std::vector<std::string> pictures;
    for (const std::string& p : manifest.Pictures()) pictures.push_back(p);
    for (float density : {0.71f, 0.96f, 1.0f, 1.92f}) {
        double svgMs = 0, pngMs = 0, warmMs = 0, steadyMs = 0;
        for (const std::string& picture : pictures) {
            svgMs += DrawMs(ArtSource::Svg, picture, density, runs, false);
            pngMs += DrawMs(ArtSource::Png, picture, density, runs, true);
            warmMs += DrawMs(ArtSource::Png, picture, density, runs + 1, false);
            steadyMs += DrawMs(ArtSource::Png, picture, density, runs, true, true);
        }
        std::printf(
            "density %.2f pictures %zu svg_ms %.1f png_ms %.1f ratio %.2f png_warm_ms %.1f png_steady_ms "
            "%.1f\n",
            density, pictures.size(), svgMs, pngMs, pngMs / std::max(svgMs, 1e-9), warmMs, steadyMs);
    }
    return 0;
}
