// What colour mixing costs the liquid's step: a cup of N drops, the left half one colour and the
// right half another, settled, then stepped with the drinks' mixing rate and without it, eight steps
// of each in turn (so a busy machine slows both alike; the mixing runs on some steps only). Prints
// the mean step of each:
//   N <n> step_ms <with mixing> plain_ms <without> mix_ms <difference> mix_share <of the step>
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/liquid/LiquidSolver.h"

using namespace sip;

namespace {

using Clock = std::chrono::steady_clock;

double Mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

LiquidObstacle Box(glm::vec2 lo, glm::vec2 hi) {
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
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts{2000, 4000, 8000};
    int steps = 800;
    float mixing = 6.0f;  // the two-colour teas'
    CLI::App app{"colour mixing's share of the liquid step"};
    app.add_option("--counts", counts, "drops in the cup")->delimiter(',');
    app.add_option("--steps", steps, "measured steps of each kind");
    app.add_option("--mixing", mixing, "the rate mixed at");
    CLI11_PARSE(app, argc, argv);

    const float dt = 1.0f / 120.0f;
    for (int n : counts) {
        LiquidSolver solver;
        const float spacing = solver.settings().spacing;
        // A cup as wide as the game's, filled row by row to N drops.
        const float width = 4.4f;
        const int perRow = static_cast<int>(width / spacing);
        std::vector<LiquidObstacle> cup{Box({-width / 2 - 1, -1}, {width / 2 + 1, 0}),
                                        Box({-width / 2 - 1, 0}, {-width / 2, 40}),
                                        Box({width / 2, 0}, {width / 2 + 1, 40})};
        const int owner = solver.AddOwner();
        for (int i = 0; i < n; ++i) {
            const int row = i / perRow, col = i % perRow;
            const glm::vec2 p{-width / 2 + spacing * (col + 0.5f), spacing * (row + 0.5f) * 0.87f};
            const PackedColor c = p.x < 0 ? PackedColor{242, 122, 147, 255} : PackedColor{251, 242, 234, 255};
            solver.Add(owner, p, {0, 0}, c, 0.05f, 0);
        }
        for (int s = 0; s < 240; ++s) solver.Step(dt, {0, -9.81f}, cup);
        std::vector<double> with, without;
        for (int s = 0; s < 2 * steps; ++s) {
            const bool mix = (s / 8) % 2 == 0;
            solver.SetMixing(owner, mix ? mixing : 0.0f);
            const auto start = Clock::now();
            solver.Step(dt, {0, -9.81f}, cup);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            (mix ? with : without).push_back(ms);
        }
        const double a = Mean(with), b = Mean(without);
        std::printf("N %d step_ms %.3f plain_ms %.3f mix_ms %.3f mix_share %.3f\n", n, a, b, a - b,
                    a > 0 ? (a - b) / a : 0.0);
    }
    return 0;
}
