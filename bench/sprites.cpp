// Turned pictures on the software renderer (the headless target, 1080x1920): a topping's picture
// drawn at 30 places, upright and turned, each frame flushed and read back:
//   sprites <n> size_px <s> upright_ms_per_sprite <u> resting_ms_per_sprite <r> spinning_ms_per_sprite <t>
// Resting: every copy at an angle of its own that holds (toppings lying in the cup); spinning: each
// copy's angle changes every frame (toppings tumbling as they fall).
#include <SDL2/SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "engine/render/Display.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

using namespace sip;

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int count = 30, frames = 60;
    float size = 115.0f;  // a topping in the close camera: 1.2 units of 96 pixels
    std::string art = "boba/toppings/topping_05.svg";
    CLI::App app{"turned pictures on the software renderer"};
    app.add_option("--sprites", count, "pictures a frame")->check(CLI::Range(1, 10000));
    app.add_option("--frames", frames, "measured frames of each kind")->check(CLI::Range(1, 100000));
    app.add_option("--size", size, "the pictures' size, pixels")->check(CLI::Range(4.0f, 2000.0f));
    app.add_option("--art", art, "the picture, under content/art");
    CLI11_PARSE(app, argc, argv);

    DisplayOptions options;
    options.headless = true;
    std::string error;
    auto display = Display::Open(options, error);
    if (!display) {
        std::fprintf(stderr, "bench sprites: %s\n", error.c_str());
        return 1;
    }
    SDL_Renderer* renderer = display->renderer();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::fprintf(stderr, "renderer %s\n", info.name);
    std::ifstream in(content::ContentDir() + "/art/" + art);
    std::stringstream svg;
    svg << in.rdbuf();
    auto sprite = Sprite::FromSvg(art, svg.str());
    if (!in || sprite->placeholder()) {
        std::fprintf(stderr, "bench sprites: cannot read %s\n", art.c_str());
        return 1;
    }
    TextureCache textures(renderer);
    TextCache texts(renderer);
    Painter painter(renderer, textures, texts);

    int frame = 0;
    enum Kind { Upright, Resting, Spinning };
    auto measure = [&](Kind kind) {
        SDL_SetRenderDrawColor(renderer, 250, 240, 220, 255);
        SDL_RenderClear(renderer);
        painter.Begin(display->letterbox(), display->screenSize());
        SDL_RenderFlush(renderer);
        auto start = std::chrono::steady_clock::now();
        SpriteQuad q;
        for (int i = 0; i < count; ++i) {
            q.rect = Rect::Centered({140.0f + float(i % 6) * 160.0f, 400.0f + float(i / 6) * 200.0f}, {size, size});
            q.rotation = kind == Upright ? 0.0f : float((i * 37 + (kind == Spinning ? frame * 3 : 0)) % 360) + 0.5f;
            painter.DrawSprite(*sprite, q);
        }
        SDL_RenderFlush(renderer);
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        auto end = std::chrono::steady_clock::now();
        painter.End();
        textures.EndFrame();
        display->Present();
        ++frame;
        return std::chrono::duration<double, std::milli>(end - start).count();
    };
    // Each kind in a run of its own frames, as a scene holds its pictures still or not.
    std::vector<double> ms[3];
    for (Kind kind : {Upright, Resting, Spinning}) {
        for (int i = 0; i < 5; ++i) measure(kind);
        for (int i = 0; i < frames; ++i) ms[kind].push_back(measure(kind));
    }
    std::printf("sprites %d size_px %.0f upright_ms_per_sprite %.4f resting_ms_per_sprite %.4f "
                "spinning_ms_per_sprite %.4f\n",
                count, size, Median(ms[Upright]) / count, Median(ms[Resting]) / count, Median(ms[Spinning]) / count);
    return 0;
}
