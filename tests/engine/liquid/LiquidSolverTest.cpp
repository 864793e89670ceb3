#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/liquid/LiquidSolver.h"

using namespace sip;

namespace {

constexpr float kStep = 0.02f;
constexpr float kPi = 3.14159265f;

LiquidObstacle Quad(glm::vec2 lo, glm::vec2 hi) {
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

// An open cup of inner width 2 * halfWidth standing on y = 0, walls `wall` thick, filled with a
// block of `count` particles in rows.
struct Cup {
    float halfWidth;
    std::vector<LiquidObstacle> walls;
    LiquidSolver solver;

    Cup(float halfWidth, float height, float wall, int count,
        LiquidSettings::Weight weight = LiquidSettings{}.weight)
        : halfWidth(halfWidth) {
        LiquidSettings settings;
        settings.weight = weight;
        solver.SetSettings(settings);
        walls = {Quad({-halfWidth - wall, -wall}, {halfWidth + wall, 0.0f}),
                 Quad({-halfWidth - wall, 0.0f}, {-halfWidth, height}),
                 Quad({halfWidth, 0.0f}, {halfWidth + wall, height})};
        int owner = solver.AddOwner();
        float s = solver.settings().spacing;
        int columns = static_cast<int>(2.0f * halfWidth / s) - 1;
        for (int i = 0; i < count; ++i) {
            int c = i % columns, r = i / columns;
            solver.Add(owner, {-halfWidth + s * (0.5f + c) + 0.01f * (r % 3), s * (0.5f + r)}, {0, 0},
                       PackedColor{}, 0.5f * s, 0);
        }
    }
    void Run(float seconds, glm::vec2 gravity) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i)
            solver.Step(kStep, gravity, walls);
    }
    float FastestSpeed() const {
        float fastest = 0.0f;
        for (glm::vec2 v : solver.velocities()) fastest = std::max(fastest, std::sqrt(v.x * v.x + v.y * v.y));
        return fastest;
    }
};

glm::vec2 Gravity(float degrees) {
    float a = degrees * kPi / 180.0f;
    return {9.81f * std::sin(a), -9.81f * std::cos(a)};
}

// The angle (degrees) between the liquid's surface and the perpendicular to gravity: a line fitted
// to the highest particle (against gravity) of each slice across the cup, walls' meniscus left out.
// A slice whose highest particle lies against a side wall ends under the wall, not at the surface
// (a tilted cup's upper wall overhangs the liquid), so it is left out too.
float SurfaceTilt(const LiquidSolver& solver, glm::vec2 gravity, float halfWidth) {
    glm::vec2 up = -gravity / std::sqrt(gravity.x * gravity.x + gravity.y * gravity.y);
    glm::vec2 across{up.y, -up.x};
    float lo = 1e9f, hi = -1e9f;
    for (glm::vec2 p : solver.positions()) {
        float a = p.x * across.x + p.y * across.y;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    const int slices = 16;
    std::vector<float> top(slices, -1e9f), topX(slices, 0.0f);
    float width = (hi - lo) / slices;
    for (glm::vec2 p : solver.positions()) {
        int k = std::clamp(static_cast<int>((p.x * across.x + p.y * across.y - lo) / width), 0, slices - 1);
        float height = p.x * up.x + p.y * up.y;
        if (height > top[k]) {
            top[k] = height;
            topX[k] = p.x;
        }
    }
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int m = 0;
    const float spacing = solver.settings().spacing;
    for (int k = 2; k < slices - 2; ++k) {
        if (std::abs(topX[k]) > halfWidth - 1.5f * spacing) continue;
        double x = (k + 0.5) * width, y = top[k];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        ++m;
    }
    double slope = (m * sxy - sx * sy) / (m * sxx - sx * sx);
    return static_cast<float>(std::atan(slope) * 180.0 / kPi);
}

TEST(LiquidSolverTest, ATiltedCupLevelsOutPerpendicularToGravityAndComesToRest) {
    for (auto weight : {LiquidSettings::Weight::Relaxation, LiquidSettings::Weight::Hydrostatic})
        for (float tilt : {30.0f, -30.0f}) {
            SCOPED_TRACE(testing::Message() << "tilt " << tilt << ", hydrostatic "
                                            << (weight == LiquidSettings::Weight::Hydrostatic));
            Cup cup(2.0f, 8.0f, 0.5f, 2000, weight);
            cup.Run(1.0f, Gravity(0.0f));
            glm::vec2 g = Gravity(tilt);
            cup.Run(3.0f, g);
            EXPECT_LT(std::abs(SurfaceTilt(cup.solver, g, cup.halfWidth)), 5.0f);
            float seconds = 3.0f;
            while (cup.FastestSpeed() >= 0.05f && seconds < 8.0f) {
                cup.Run(0.1f, g);
                seconds += 0.1f;
            }
            EXPECT_LT(cup.FastestSpeed(), 0.05f) << "still moving " << seconds << " s after the tilt";
            EXPECT_LT(std::abs(SurfaceTilt(cup.solver, g, cup.halfWidth)), 5.0f);
        }
}

TEST(LiquidSolverTest, ACupTurnedPastItsSideEmptiesAsFastWhateverCarriesTheWeight) {
    // Drinking: the cup turned a little past its side, so the liquid runs out over the rim. A
    // liquid held up by its depth must run out about as fast as one packed by its weight: its
    // open edge, where the cup's rim was, is pushed out by its pressure.
    const float height = 6.0f;
    auto shareOut = [&](LiquidSettings::Weight weight) {
        Cup cup(2.0f, height, 0.5f, 2000, weight);
        cup.Run(1.0f, Gravity(0.0f));
        const glm::vec2 g = glm::vec2(1.0f, 0.2f) * (9.81f / std::sqrt(1.04f));
        std::vector<float> shares;  // 1.5 and 3 s after turning
        for (int check = 0; check < 2; ++check) {
            cup.Run(1.5f, g);
            int out = 0;
            for (glm::vec2 p : cup.solver.positions())
                out += p.y > height || std::abs(p.x) > cup.halfWidth + 0.5f;
            shares.push_back(static_cast<float>(out) / static_cast<float>(cup.solver.count()));
        }
        return shares;
    };
    std::vector<float> packed = shareOut(LiquidSettings::Weight::Relaxation);
    std::vector<float> held = shareOut(LiquidSettings::Weight::Hydrostatic);
    for (size_t k = 0; k < packed.size(); ++k) {
        SCOPED_TRACE(testing::Message() << (k + 1) * 1.5f << " s after turning");
        EXPECT_GT(packed[k], 0.3f);  // it does run out
        EXPECT_GT(held[k], packed[k] - 0.1f);
    }
}

TEST(LiquidSolverTest, AHydrostaticColumnStandsAtRestSpacingAndComesToRest) {
    // A narrow column about nine units deep: by relaxation alone it packs a fifth tighter.
    Cup cup(1.0f, 12.0f, 0.5f, 2000, LiquidSettings::Weight::Hydrostatic);
    cup.Run(8.0f, Gravity(0.0f));
    std::vector<float> heights;
    for (glm::vec2 p : cup.solver.positions()) heights.push_back(p.y);
    std::sort(heights.begin(), heights.end());
    const float s = cup.solver.settings().spacing;
    const float packed = 2000.0f * 0.8660254f * s * s / (2.0f * cup.halfWidth);
    EXPECT_NEAR(heights[heights.size() * 95 / 100], packed, 0.05f * packed);
    // A hexagonal lattice at rest spacing has twelve neighbours within the kernel radius: six pairs
    // per drop (packed tighter, a deep column has ten or more).
    EXPECT_LT(static_cast<float>(cup.solver.pairCount()) / static_cast<float>(cup.solver.count()), 7.0f);
    // At rest: a second later every drop stands within 0.05 of where one stood (the solver
    // reorders its drops, so by place, not by index), slower than 0.05 a second on average as a
    // resting liquid is held to elsewhere. Its bottom, under the most pressure, is where it would
    // start to boil, at several units a second.
    std::vector<glm::vec2> before(cup.solver.positions().begin(), cup.solver.positions().end());
    cup.Run(1.0f, Gravity(0.0f));
    float furthest = 0.0f;
    for (glm::vec2 p : cup.solver.positions()) {
        float nearest = 1e9f;
        for (glm::vec2 q : before)
            nearest = std::min(nearest, (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
        furthest = std::max(furthest, std::sqrt(nearest));
    }
    EXPECT_LT(furthest, 0.05f);
}

TEST(LiquidSolverTest, NoParticlePassesThroughAWallWhileSloshing) {
    // 8000 particles in walls thinner than the game's, gravity swinging 40 degrees each way once a
    // second for ten seconds.
    Cup cup(4.0f, 20.0f, 0.3f, 8000);
    const float limit = cup.halfWidth + 1e-3f;
    int escaped = 0, worstStep = -1;
    for (int i = 0; i < 500; ++i) {
        float t = static_cast<float>(i) * kStep;
        cup.solver.Step(kStep, Gravity(40.0f * std::sin(2.0f * kPi * t)), cup.walls);
        int out = 0;
        for (glm::vec2 p : cup.solver.positions()) out += std::abs(p.x) > limit || p.y < -1e-3f;
        if (out > escaped) {
            escaped = out;
            worstStep = i;
        }
    }
    EXPECT_EQ(escaped, 0) << "at step " << worstStep;
    EXPECT_EQ(cup.solver.count(), 8000u);
}

// The pair loops run four pairs at a time where the machine has the lanes for it; a group's last
// four then run past its end. Either way the liquid must come out the same to the last bit.
TEST(LiquidSolverTest, FourWideAndOneWidePairLoopsMoveTheLiquidAlike) {
    // Odd counts, so groups end at every lane; the second has two drops on one spot.
    for (int count : {203, 61}) {
        SCOPED_TRACE(count);
        Cup wide(0.7f, 3.0f, 0.3f, count), plain(0.7f, 3.0f, 0.3f, count);
        plain.solver.UsePlainPairLoops(true);
        if (count == 61)
            for (Cup* cup : {&wide, &plain})
                cup->solver.Add(0, {0.0f, 0.3f}, {0, 0}, PackedColor{}, 0.05f, 0);
        for (int step = 0; step < 60; ++step) {
            glm::vec2 g = Gravity(step < 30 ? 25.0f : -10.0f);
            wide.solver.Step(kStep, g, wide.walls);
            plain.solver.Step(kStep, g, plain.walls);
        }
        ASSERT_EQ(wide.solver.count(), plain.solver.count());
        ASSERT_GT(wide.solver.pairCount(), 0u);
        for (size_t i = 0; i < wide.solver.count(); ++i) {
            ASSERT_EQ(wide.solver.positions()[i], plain.solver.positions()[i]) << i;
            ASSERT_EQ(wide.solver.velocities()[i], plain.solver.velocities()[i]) << i;
        }
    }
}

TEST(LiquidSolverTest, ADropTouchingAThinFloorNeverLeavesThroughItsUnderside) {
    // A floor 0.1 thick; the drop starts the step in touch with its top (within its radius).
    struct Case {
        const char* what;
        glm::vec2 start, velocity;
        float lowest, highest;  // where its centre may end the step
    };
    const Case cases[] = {
        {"fast down, far enough in one step to clear the floor",
         {0.0f, 0.04f},
         {0.0f, -15.0f},
         0.049f,
         0.051f},
        {"up and away", {0.0f, 0.04f}, {0.0f, 5.0f}, 0.13f, 0.15f},
        {"sideways off the floor's end", {0.97f, 0.04f}, {10.0f, 0.0f}, 0.03f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiquidSolver solver;
        std::vector<LiquidObstacle> floor{Quad({-1.0f, -0.1f}, {1.0f, 0.0f})};
        solver.Add(solver.AddOwner(), c.start, c.velocity, PackedColor{}, 0.05f, 0);
        solver.Step(kStep, {0.0f, 0.0f}, floor);
        EXPECT_GE(solver.positions()[0].y, c.lowest);
        EXPECT_LE(solver.positions()[0].y, c.highest);
    }
}

TEST(LiquidSolverTest, RemovalsWhileDeferredKeepIndicesUntilTheEnd) {
    LiquidSolver solver;
    int a = solver.AddOwner(), b = solver.AddOwner();
    for (int i = 0; i < 6; ++i) solver.Add(i % 2 ? b : a, {float(i), 0}, {0, 0}, PackedColor{}, 0.05f, 0);
    solver.BeginDefer();
    solver.Remove(1);
    solver.RemoveAll(a);
    EXPECT_EQ(solver.count(), 6u);  // still in place, flagged
    EXPECT_EQ(solver.positions()[3].x, 3.0f);
    EXPECT_FALSE(solver.alive(0));
    EXPECT_TRUE(solver.alive(3));
    EXPECT_EQ(solver.liveCount(a), 0);
    EXPECT_EQ(solver.liveCount(b), 2);
    solver.EndDefer();
    ASSERT_EQ(solver.count(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(solver.owner(i), b);
        EXPECT_NE(solver.positions()[i].x, 1.0f);  // the one removed before the rest of its owner's
    }
    solver.RemoveOwner(b);
    EXPECT_EQ(solver.count(), 0u);
}

TEST(LiquidSolverTest, ANearbyParticleIsFoundAfterStepsAdditionsAndRemovals) {
    Cup cup(1.0f, 4.0f, 0.5f, 200);
    cup.Run(0.5f, Gravity(0.0f));
    auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        // Every probe agrees with a look at every particle.
        for (float x = -0.95f; x < 1.0f; x += 0.13f)
            for (float y = 0.02f; y < 2.5f; y += 0.11f) {
                bool any = false;
                for (glm::vec2 p : cup.solver.positions()) {
                    glm::vec2 d = p - glm::vec2(x, y);
                    any = any || d.x * d.x + d.y * d.y < 0.05f * 0.05f;
                }
                ASSERT_EQ(cup.solver.AnyWithin({x, y}, 0.05f), any) << x << " " << y;
            }
    };
    expectSame("after steps");
    cup.solver.Add(0, {0.5f, 2.2f}, {0, 0}, PackedColor{}, 0.05f, 0);
    expectSame("after an addition");
    for (int i = 0; i < 50; ++i) cup.solver.Remove(static_cast<uint32_t>(i));
    expectSame("after removals");
}

}  // namespace

namespace {

float SleepingShare(const LiquidSolver& solver) {
    return static_cast<float>(solver.sleepingCount()) /
           static_cast<float>(std::max<size_t>(1, solver.count()));
}

// Whether a drop within `reach` of `point` still sleeps.
bool AnyAsleepNear(const LiquidSolver& solver, glm::vec2 point, float reach) {
    for (uint32_t i = 0; i < solver.count(); ++i) {
        glm::vec2 d = solver.positions()[i] - point;
        if (solver.sleeping(i) && d.x * d.x + d.y * d.y < reach * reach) return true;
    }
    return false;
}

TEST(LiquidSolverTest, ARestingCupSleepsAndWakesWhereSomethingNearItChanges) {
    Cup rested(2.0f, 8.0f, 0.5f, 1500);
    rested.Run(6.0f, Gravity(0.0f));
    ASSERT_GT(SleepingShare(rested.solver), 0.95f);
    // Resting drops are not paired with each other and do not move.
    EXPECT_LT(rested.solver.pairCount(), rested.solver.count() / 4);
    {
        Cup still = rested;
        std::vector<glm::vec2> before(still.solver.positions().begin(), still.solver.positions().end());
        still.Run(1.0f, Gravity(0.0f));
        size_t moved = 0;
        for (size_t i = 0; i < before.size(); ++i) moved += still.solver.positions()[i] != before[i];
        EXPECT_LT(moved, before.size() / 20);
    }
    const float h = rested.solver.settings().kernelRadius();
    struct Case {
        const char* what;
        glm::vec2 near;  // no drop within a kernel radius of it may sleep after the change
        std::function<void(Cup&)> change;
        glm::vec2 gravity;
    };
    const Case cases[] = {
        {"gravity turns", {0.0f, 0.5f}, [](Cup&) {}, Gravity(10.0f)},
        {"a body moves through it",
         {0.0f, 0.5f},
         [](Cup& c) {
             LiquidObstacle o = Quad({-0.2f, 0.3f}, {0.2f, 0.7f});
             o.dynamic = true;
             o.key = 99;
             o.bodyCenter = {0.0f, 0.5f};
             o.bodyVelocity = {1.0f, 0.0f};
             o.bodyMass = 0.1f;
             o.area = 0.16f;
             c.walls.push_back(o);
         },
         Gravity(0.0f)},
        {"a straw comes in",
         {0.5f, 0.5f},
         [](Cup& c) {
             LiquidObstacle o = Quad({0.45f, 0.2f}, {0.55f, 6.0f});
             o.key = 98;
             c.walls.push_back(o);
         },
         Gravity(0.0f)},
        {"drops are taken out",
         {0.0f, 0.1f},
         [](Cup& c) {
             for (uint32_t i = static_cast<uint32_t>(c.solver.count()); i-- > 0;) {
                 glm::vec2 p = c.solver.positions()[i];
                 if (p.x * p.x + (p.y - 0.1f) * (p.y - 0.1f) < 0.04f) c.solver.Remove(i);
             }
         },
         Gravity(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cup cup = rested;
        c.change(cup);
        cup.solver.Step(kStep, c.gravity, cup.walls);
        EXPECT_FALSE(AnyAsleepNear(cup.solver, c.near, h));
        // The moving body stops; the liquid comes to rest again.
        for (LiquidObstacle& o : cup.walls) o.bodyVelocity = {0.0f, 0.0f};
        cup.Run(20.0f, c.gravity);
        EXPECT_GT(SleepingShare(cup.solver), 0.95f);
    }
    {
        SCOPED_TRACE("drops poured on top");
        Cup cup = rested;
        float top = -1e9f;
        for (glm::vec2 p : cup.solver.positions()) top = std::max(top, p.y);
        for (int k = 0; k < 8; ++k)
            cup.solver.Add(0, {-0.35f + 0.1f * k, top + 1.0f}, {0.0f, -3.0f}, PackedColor{}, 0.05f, 0);
        cup.Run(0.4f, Gravity(0.0f));
        EXPECT_FALSE(AnyAsleepNear(cup.solver, {0.0f, top}, h));
        cup.Run(6.0f, Gravity(0.0f));
        EXPECT_GT(SleepingShare(cup.solver), 0.95f);
    }
}

}  // namespace
