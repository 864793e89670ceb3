#pragma once
#include <SDL2/SDL.h>

#include <cmath>
#include <vector>

#include "engine/liquid/LiquidSolver.h"
#include "engine/liquidscene/DropColor.h"
#include "engine/liquidscene/LiquidDrop.h"
#include "engine/liquidscene/LiquidView.h"
#include "engine/render/LiquidSurface.h"
#include "engine/render/Painter.h"

namespace sip::sample {

// The close camera's scale: 20 units on a 1920-pixel screen, so the game's drops are 4.8 pixels.
constexpr float kLiquidPixelsPerUnit = 96.0f;

// Draws `drops` alone with `surface` through `renderer`'s current target, width x height pixels,
// `centre` (world) in the middle.
inline void DrawLiquid(SDL_Renderer* renderer, LiquidSurface& surface, const LiquidView& drops, glm::vec2 centre,
                       int width, int height) {
    TextureCache textures(renderer);
    TextCache texts(renderer);
    Painter painter(renderer, textures, texts);
    Letterbox box;
    box.w = float(width);
    box.h = float(height);
    painter.Begin(box, {width, height});
    const float ppu = kLiquidPixelsPerUnit;
    glm::mat3 toScreen(1.0f);
    toScreen[0] = {ppu, 0, 0};
    toScreen[1] = {0, ppu, 0};
    toScreen[2] = {float(width) / 2 - centre.x * ppu, float(height) / 2 - centre.y * ppu, 1.0f};
    surface.Draw(drops, toScreen, ppu, painter);
    painter.End();
}

// An open cup 3.2 units wide inside, 3.6 high, its floor at y = 0, filled with the game's drops
// (radius 0.05) in the solver: settled upright for a second, then `seconds` under gravity turned
// `degrees` from down. The drops where the solver left them.
inline std::vector<LiquidDrop> TurnedCup(float degrees, float seconds, Color colour) {
    auto quad = [](glm::vec2 lo, glm::vec2 hi) {
        LiquidObstacle o;
        o.kind = LiquidObstacle::Kind::Polygon;
        o.count = 4;
        o.points[0] = lo;
        o.points[1] = {hi.x, lo.y};
        o.points[2] = hi;
        o.points[3] = {lo.x, hi.y};
        o.normals[0] = {0, -1};
        o.normals[1] = {1, 0};
        o.normals[2] = {0, 1};
        o.normals[3] = {-1, 0};
        o.lower = lo;
        o.upper = hi;
        return o;
    };
    LiquidSolver solver;
    const float half = 1.6f, height = 3.6f, wall = 0.3f;
    std::vector<LiquidObstacle> walls = {quad({-half - wall, -wall}, {half + wall, 0.0f}),
                                         quad({-half - wall, 0.0f}, {-half, height}),
                                         quad({half, 0.0f}, {half + wall, height})};
    const int owner = solver.AddOwner();
    const float s = solver.settings().spacing;
    const int columns = int(2.0f * half / s) - 1;
    for (int i = 0; i < columns * 32; ++i) {
        const int c = i % columns, r = i / columns;
        solver.Add(owner, {-half + s * (0.5f + float(c)) + 0.01f * float(r % 3), s * (0.5f + float(r))}, {0, 0},
                   PackColor(colour), 0.05f, 0);
    }
    for (int i = 0; i < 50; ++i) solver.Step(0.02f, {0.0f, -9.81f}, walls);
    const float a = degrees * 3.14159265f / 180.0f;
    for (int i = 0; i < int(std::lround(seconds / 0.02f)); ++i)
        solver.Step(0.02f, {9.81f * std::sin(a), -9.81f * std::cos(a)}, walls);
    std::vector<LiquidDrop> drops;
    for (size_t i = 0; i < solver.positions().size(); ++i)
        drops.push_back({solver.positions()[i], solver.radii()[i], UnpackColor(solver.colors()[i])});
    return drops;
}

}  // namespace sip::sample
