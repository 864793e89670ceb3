// The liquid surface against plain sprites on the same renderer, in one run.
//   particles <n> surface_ms <median> sprites_ms <median> ratio <surface/sprites> rss_mb <m>
// Each measured frame draws, flushes the renderer and reads one pixel back, so work that a GPU
// renderer would queue is counted too.
#include <SDL2/SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <glm/mat3x3.hpp>
#include <string>
#include <vector>

#include "engine/render/Display.h"
#include "engine/render/LiquidSurface.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

using namespace sip;

namespace {

// A pour settled in a tank 6 units wide: a hexagonal lattice with a little jitter, two colours.
std::vector<LiquidDrop> Pour(int count) {
    // Thirty-two drops fill a row and the left sixteen are tea. Drop 33 is row 1, column 1: x = -3
    // + 0.19 + 0.095 = -2.715 before jitter, because odd rows shift by half a spacing.
    std::vector<LiquidDrop> drops;
    // The spacing is a little under the diameter of 0.2, so neighbours in a row overlap before
    // jitter.
    const float r = 0.1f, spacing = 0.19f;
    const Color tea{0.55f, 0.33f, 0.18f, 1.0f}, milk{0.96f, 0.92f, 0.85f, 1.0f};
    for (int i = 0; i < count; ++i) {
        int row = i / 32, col = i % 32;
        // The jitter depends on the index alone, so each run draws the same pour; it moves a drop
        // by at most 0.03 on each axis.
        float jx = 0.03f * std::sin(float(i) * 12.9898f), jy = 0.03f * std::cos(float(i) * 78.233f);
        float x = -3.0f + float(col) * spacing + (row % 2 ? spacing * 0.5f : 0.0f) + jx;
        // Rows lie about 0.165 apart. The default 2000 drops make 63 rows, ending near y = 0.75;
        // from about drop 3776 on, centres pass y = 10 and map below the 1920-pixel screen.
        float y = -9.5f + float(row) * spacing * 0.87f + jy;
        drops.push_back({{x, y}, r, col < 16 ? tea : milk});
    }
    return drops;
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count gives the upper of
// the two middle values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Resident memory at the moment of the call, not the peak; 0 when the file or its VmRSS line
// cannot be read.
double RssMb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        // Drops the rest of the line, so the next read into key starts at the following label.
        std::getline(in, key);
    }
    return 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    int particles = 2000, frames = 60;
    bool window = false;
    CLI::App app{"liquid surface against plain sprites"};
    app.add_option("--particles", particles, "live particles")->check(CLI::Range(1, 100000));
    app.add_option("--frames", frames, "measured frames of each kind")->check(CLI::Range(1, 100000));
    app.add_flag("--window", window, "draw in a window (SDL's video driver) instead of the headless target");
    CLI11_PARSE(app, argc, argv);

    DisplayOptions options;
    options.headless = !window;
    options.windowWidth = 1080;
    options.windowHeight = 1920;
    std::string error;
    auto display = Display::Open(options, error);
    if (!display) {
        std::fprintf(stderr, "bench surface: %s\n", error.c_str());
        return 1;
    }
    SDL_Renderer* renderer = display->renderer();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "renderer %s, output %dx%d\n", info.name, display->outputSize().x,
                 display->outputSize().y);

    // Declared after display, so these are destroyed before it, whose renderer they were given.
    TextureCache textures(renderer);
    TextCache texts(renderer);
    Painter painter(renderer, textures, texts);
    LiquidSurface surface;
    // The circle is white so that each drop's tint alone decides its colour.
    auto dot = Sprite::FromSvg("dot", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">
        <circle cx="10" cy="10" r="10" fill="#ffffff"/></svg>)");

    // The close camera: 20 units of height on the 1920-pixel screen, centred on the origin.
    const float ppu = 1920.0f / 20.0f;
    // glm stores columns: the first two scale by 96 pixels per unit and the third moves the origin
    // to the centre of a 1080 by 1920 screen. A drop at x = -3 lands at 540 - 288 = 252.
    glm::mat3 toScreen(1.0f);
    toScreen[0] = {ppu, 0, 0};
    toScreen[1] = {0, ppu, 0};
    toScreen[2] = {540.0f, 960.0f, 1.0f};
    std::vector<LiquidDrop> drops = Pour(particles);

    auto drawSurface = [&] { surface.Draw(LiquidView(drops), toScreen, ppu, painter); };
    auto drawSprites = [&] {
        SpriteQuad q;
        for (const LiquidDrop& d : drops) {
            glm::vec3 s = toScreen * glm::vec3(d.position, 1.0f);
            // The sprite covers the drop's diameter: 2 * 0.1 * 96 = 19.2 pixels.
            float size = 2.0f * d.radius * ppu;
            q.rect = Rect::Centered({s.x, s.y}, {size, size});
            q.tint = d.color;
            painter.DrawSprite(*dot, q);
        }
    };
    // Times one frame of either kind. Clearing and painter.Begin are flushed before the clock
    // starts, and End and Present come after it stops, so only the drawing, its flush and the
    // read-back are counted.
    auto measure = [&](auto&& draw) {
        SDL_SetRenderDrawColor(renderer, 250, 240, 220, 255);
        SDL_RenderClear(renderer);
        painter.Begin(display->letterbox(), display->screenSize());
        SDL_RenderFlush(renderer);
        auto start = std::chrono::steady_clock::now();
        draw();
        SDL_RenderFlush(renderer);
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        // The last argument is the row pitch in bytes: one ARGB8888 pixel takes 4.
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        auto end = std::chrono::steady_clock::now();
        painter.End();
        display->Present();
        return std::chrono::duration<double, std::milli>(end - start).count();
    };

    for (int i = 0; i < 5; ++i) {  // warm up: textures, caches
        measure(drawSurface);
        measure(drawSprites);
    }
    std::vector<double> surfaceMs, spriteMs;
    // Interleaved, so both kinds see the same machine state.
    for (int i = 0; i < frames; ++i) {
        surfaceMs.push_back(measure(drawSurface));
        spriteMs.push_back(measure(drawSprites));
    }
    double s = Median(surfaceMs), p = Median(spriteMs);
    // Memory is read once, after both kinds have run, so it covers the two together.
    std::printf("particles %d surface_ms %.3f sprites_ms %.3f ratio %.2f rss_mb %.1f\n", particles, s, p,
                p > 0 ? s / p : 0.0, RssMb());
    return 0;
}
