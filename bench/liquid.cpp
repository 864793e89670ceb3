// Liquid poured into a cup: our particle liquid through the engine, beside the same pour as circle
// bodies on bare Box2D.
//
// For each N a cup is filled by an emitter until N drops are live (the two pours run one after the
// other and are not timed), both settle for a second, then run the same number of steps in lockstep
// (so a busy machine slows both alike) and the medians are printed:
//   N <n> solver_ms <median> rest_ms <median> engine_ms <median> box2d_ms <median>
//   ratio <solver/box2d> bytes_per_particle <b>
// solver_ms is the liquid solver's step alone; engine_ms a whole engine frame holding exactly one
// physics step (the coupling to Box2D and the component passes included); box2d_ms is b2World::Step
// alone on the same pour of circle bodies; the liquid is held awake while they are timed, so they
// time it moving. rest_ms is the solver's step once the same cup has stood
// `--rest-after` seconds more (its drops asleep). bytes_per_particle is the heap growth of the
// engine scene per live drop.
//
// --dam-break: a column of the game's liquid, a wide and 2a high, stands against the left wall of a
// closed tank behind a gate; the gate goes and the surge front runs along the floor. Printed: the
// front's T Z pairs (T = t sqrt(2g/a), Z = x/a, x from the wall to the farthest drop touching the
// floor) at the times of the classic experiment on such a column (n^2 = 2) beside its values, and
//   dam_break_worst_error <largest |Z - Z_experiment| / Z_experiment for T from 1 to 4>
#include <box2d/box2d.h>
#include <malloc.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/liquid/LiquidSolver.h"
#include "engine/liquidscene/LiquidCoupling.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

using namespace sip;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<int> counts{500, 1000, 2000, 4000, 8000, 16000};
    int measureSteps = 400;
    PhysicsSettings physics;
    // The cup: inner width and wall height, walls half a unit thick (thick enough that nothing
    // tunnels without continuous collision).
    float cupWidth = 16.0f;
    float cupHeight = 12.0f;
    float radius = 0.05f;
    float rate = 1500.0f;
    float nozzle = 6.0f;
    glm::vec2 velocity{0.0f, -3.0f};
    float spread = 10.0f;
    float friction = 0.05f;
    float damping = 0.2f;
    float density = 1.0f;
    int maxPourSteps = 5000;
    int settleSteps = 50;
    float restAfter = 30.0f;
    float nozzleHeight = -1.0f;
    // Off: nothing is poured on bare Box2D (box2d_ms times an empty world), for quicker tuning runs.
    bool box2d = true;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// The cup as three boxes: floor from y = -0.5 to 0, walls from 0 up to cupHeight.
struct CupBox {
    glm::vec2 center, size;
};
std::vector<CupBox> Cup(const Options& o) {
    float hw = 0.5f * o.cupWidth;
    return {{{0.0f, -0.25f}, {o.cupWidth + 1.0f, 0.5f}},
            {{-hw - 0.25f, 0.5f * o.cupHeight}, {0.5f, o.cupHeight}},
            {{hw + 0.25f, 0.5f * o.cupHeight}, {0.5f, o.cupHeight}}};
}

glm::vec2 NozzleAt(const Options& o) {
    return {0.0f, o.nozzleHeight > 0.0f ? o.nozzleHeight : o.cupHeight - 1.0f};
}

// ---- our engine -------------------------------------------------------------------------------

class EngineScene {
  public:
    EngineScene(const Options& o, int n) : o_(o) {
        engine_ = std::make_unique<Engine>(std::make_unique<SimulatedClock>(0.02));
        Random::Seed(1);  // the engine's random source is its own
        world_ = &engine_->AddSystem<PhysicsWorld>(o.physics);
        for (const CupBox& b : Cup(o)) {
            GameObject* go = GameObject::Create("Cup");
            go->SetActive(false);
            go->transform().SetPosition({b.center.x, b.center.y, 0.0f});
            auto* box = go->AddComponent<BoxCollider2D>();
            box->size = b.size;
            box->material.friction = 0.2f;  // Box2D's default, as the bare scene has it
            go->SetActive(true);
        }
        GameObject* tap = GameObject::Create("Tap");
        tap->SetActive(false);
        glm::vec2 at = NozzleAt(o);
        tap->transform().SetPosition({at.x, at.y, 0.0f});
        emitter_ = tap->AddComponent<LiquidEmitter>();
        emitter_->particleCount = n;
        emitter_->emissionRate = o.rate;
        emitter_->particleRadius = o.radius;
        emitter_->nozzleWidth = o.nozzle;
        emitter_->initialVelocity = o.velocity;
        emitter_->spread = o.spread;
        emitter_->particleDensity = o.density;
        tap->SetActive(true);
        engine_->Frame();  // the first frame starts everything
        heapBefore_ = HeapInUse();
        emitter_->StartEmitting();
        target_ = n;
    }

    bool full() const { return emitter_->liveCount() >= target_; }
    double Step() {
        if (full()) emitter_->StopEmitting();
        auto t0 = Clock::now();
        engine_->Frame();
        return Ms(Clock::now() - t0);
    }
    double BytesPerParticle() const {
        int live = std::max(1, emitter_->liveCount());
        return static_cast<double>(HeapInUse() - heapBefore_) / live;
    }
    int live() const { return emitter_->liveCount(); }
    double box2dMs() const { return world_->lastSolverMs(); }
    double liquidMs() const { return LiquidCoupling::Of(*world_).lastStepMs(); }
    size_t pairs() const { return LiquidCoupling::Of(*world_).solver().pairCount(); }
    size_t solverBytes() const { return LiquidCoupling::Of(*world_).solver().bytesHeld(); }
    void HoldAwake(bool hold) {
        LiquidSolver& solver = LiquidCoupling::Of(*world_).solver();
        LiquidSettings settings = solver.settings();
        settings.sleepSteps = hold ? 0 : o_.physics.liquid.sleepSteps;
        solver.SetSettings(settings);
    }
    // Shares of the drops slower than `speed` and asleep.
    std::pair<double, double> Resting(float speed) const {
        const LiquidSolver& solver = LiquidCoupling::Of(*world_).solver();
        size_t slow = 0;
        for (glm::vec2 v : solver.velocities()) slow += v.x * v.x + v.y * v.y < speed * speed;
        double n = static_cast<double>(std::max<size_t>(1, solver.count()));
        return {static_cast<double>(slow) / n, static_cast<double>(solver.sleepingCount()) / n};
    }
    // How well the cup holds: the height under which 95% of the drops sit, and drops outside it.
    std::pair<float, int> Level(const Options& o) const {
        std::vector<float> ys;
        int outside = 0;
        for (const glm::vec2& p : LiquidCoupling::Of(*world_).solver().positions()) {
            ys.push_back(p.y);
            if (std::abs(p.x) > 0.5f * o.cupWidth || p.y < 0.0f) ++outside;
        }
        if (ys.empty()) return {0.0f, 0};
        std::sort(ys.begin(), ys.end());
        return {ys[ys.size() * 95 / 100], outside};
    }

  private:
    const Options& o_;
    std::unique_ptr<Engine> engine_;
    PhysicsWorld* world_ = nullptr;
    LiquidEmitter* emitter_ = nullptr;
    size_t heapBefore_ = 0;
    int target_ = 0;
};

// ---- the same scene on Box2D alone ------------------------------------------------------------

class Box2DScene {
  public:
    Box2DScene(const Options& o, int n) : o_(o), target_(n), rng_(7) {
        float s = o.physics.metersPerUnit;
        s_ = s;
        world_ = std::make_unique<b2World>(b2Vec2(o.physics.gravity.x * s, o.physics.gravity.y * s));
        world_->SetAllowSleeping(o.physics.allowSleeping);
        world_->SetContinuousPhysics(o.physics.continuousPhysics);
        for (const CupBox& b : Cup(o)) {
            b2BodyDef def;
            def.position.Set(b.center.x * s, b.center.y * s);
            b2Body* body = world_->CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.5f * b.size.x * s, 0.5f * b.size.y * s);
            body->CreateFixture(&box, 0.0f);
        }
        circle_.m_radius = o.radius * s;
        fixture_.shape = &circle_;
        fixture_.density = o.density / (s * s);
        fixture_.friction = o.friction;
        fixture_.restitution = 0.0f;
        float d = 2.0f * o.radius * 1.1f;
        slots_ = 1 + static_cast<int>(o.nozzle / d);
    }

    bool full() const { return live_ >= target_; }
    double Step() {
        if (!full()) Emit();
        auto t0 = Clock::now();
        world_->Step(0.02f, o_.physics.velocityIterations, o_.physics.positionIterations);
        return Ms(Clock::now() - t0);
    }
    int contacts() const { return world_->GetContactCount(); }
    int awake() const {
        int a = 0;
        for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody && b->IsAwake()) ++a;
        return a;
    }

  private:
    // The emitter's rule: fixed-rate budget, slots across the nozzle, only where nothing overlaps.
    void Emit() {
        budget_ = std::min(budget_ + o_.rate * 0.02f, static_cast<float>(slots_));
        while (budget_ >= 1.0f && live_ < target_) {
            if (!EmitOne()) return;
            budget_ -= 1.0f;
        }
    }
    bool EmitOne() {
        glm::vec2 origin = NozzleAt(o_);
        float spacing = 2.0f * o_.radius * 1.1f;
        for (int tries = 0; tries < slots_; ++tries) {
            int slot = next_;
            next_ = (next_ + 1) % slots_;
            glm::vec2 at = origin + glm::vec2((slot - 0.5f * (slots_ - 1)) * spacing, 0.0f);
            b2Vec2 p(at.x * s_, at.y * s_);
            if (Blocked(p)) continue;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = p;
            def.fixedRotation = true;
            def.linearDamping = o_.damping;
            float turn = std::uniform_real_distribution<float>(-0.5f * o_.spread, 0.5f * o_.spread)(rng_) *
                         3.14159265f / 180.0f;
            glm::vec2 v = o_.velocity;
            def.linearVelocity.Set((v.x * std::cos(turn) - v.y * std::sin(turn)) * s_,
                                   (v.x * std::sin(turn) + v.y * std::cos(turn)) * s_);
            world_->CreateBody(&def)->CreateFixture(&fixture_);
            ++live_;
            return true;
        }
        return false;
    }
    bool Blocked(b2Vec2 p) {
        struct Query final : b2QueryCallback {
            b2CircleShape probe;
            b2Transform at;
            bool hit = false;
            bool ReportFixture(b2Fixture* f) override {
                hit = b2TestOverlap(&probe, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform());
                return !hit;
            }
        } q;
        q.probe.m_radius = circle_.m_radius * 1.05f;
        q.at.Set(p, 0.0f);
        b2AABB box;
        q.probe.ComputeAABB(&box, q.at, 0);
        world_->QueryAABB(&q, box);
        return q.hit;
    }

    const Options& o_;
    float s_ = 1.0f;
    std::unique_ptr<b2World> world_;
    b2CircleShape circle_;
    b2FixtureDef fixture_;
    int target_;
    int live_ = 0;
    int slots_ = 1;
    int next_ = 0;
    float budget_ = 0.0f;
    std::mt19937 rng_;
};

// ---- the collapse of a liquid column ----------------------------------------------------------

LiquidObstacle Box(glm::vec2 lo, glm::vec2 hi, uint32_t key) {
    LiquidObstacle b;
    b.kind = LiquidObstacle::Kind::Polygon;
    b.count = 4;
    b.points[0] = lo;
    b.points[1] = {hi.x, lo.y};
    b.points[2] = hi;
    b.points[3] = {lo.x, hi.y};
    b.normals[0] = {0, -1};
    b.normals[1] = {1, 0};
    b.normals[2] = {0, 1};
    b.normals[3] = {-1, 0};
    b.lower = lo;
    b.upper = hi;
    b.key = key;
    return b;
}

// T = t sqrt(2g/a) against Z = x/a, for a column twice as high as wide (Martin and Moyce 1952).
constexpr std::pair<double, double> kSurge[] = {{0.832, 1.217}, {1.219, 1.474}, {1.997, 2.292},
                                                {2.547, 2.995}, {3.345, 4.134}, {4.034, 4.944}};

int DamBreak(const Options& o, float a) {
    const LiquidSettings& settings = o.physics.liquid;
    const float g = std::abs(o.physics.gravity.y), dt = 0.02f, wall = 0.5f;
    const float length = 6.0f * a, height = 3.0f * a;
    std::vector<LiquidObstacle> tank{Box({-wall, -wall}, {length + wall, 0.0f}, 1),
                                     Box({-wall, 0.0f}, {0.0f, height}, 2),
                                     Box({length, 0.0f}, {length + wall, height}, 3),
                                     Box({-wall, height}, {length + wall, height + wall}, 4)};
    std::vector<LiquidObstacle> gated = tank;
    gated.push_back(Box({a, 0.0f}, {a + wall, height}, 5));
    LiquidSolver solver(settings);
    const int owner = solver.AddOwner(o.density);
    const float s = settings.spacing, row = s * 0.8660254f;
    for (int r = 0; (static_cast<float>(r) + 0.5f) * row < 2.0f * a; ++r)
        for (int c = 0; (static_cast<float>(c) + 0.5f + 0.5f * static_cast<float>(r & 1)) * s < a; ++c)
            solver.Add(owner,
                       {(static_cast<float>(c) + 0.5f + 0.5f * static_cast<float>(r & 1)) * s,
                        (static_cast<float>(r) + 0.5f) * row},
                       {0.0f, 0.0f}, PackedColor{}, o.radius, 0);
    // The column settles behind its gate, then stands as high as it settled.
    for (int i = 0; i < 150; ++i) solver.Step(dt, o.physics.gravity, gated);
    float top = 0.0f;
    for (glm::vec2 p : solver.positions()) top = std::max(top, p.y);
    std::printf("dam_break drops %zu a %.2f column_height %.3f\n", solver.count(), a, top / a);
    const double scale = std::sqrt(2.0 * g / a);
    std::vector<std::pair<double, double>> front;  // T, Z
    for (int i = 1; static_cast<double>(i) * dt * scale < 4.5; ++i) {
        solver.Step(dt, o.physics.gravity, tank);
        float x = 0.0f;
        for (glm::vec2 p : solver.positions())
            if (p.y < 1.5f * o.radius) x = std::max(x, p.x);
        front.emplace_back(static_cast<double>(i) * dt * scale, x / a);
    }
    double worst = 0.0;
    for (auto [t, z] : kSurge) {
        // The simulated front at the experiment's time, between the two steps around it.
        size_t k = 1;
        while (k + 1 < front.size() && front[k].first < t) ++k;
        auto [t0, z0] = front[k - 1];
        auto [t1, z1] = front[k];
        double at = z0 + (z1 - z0) * std::clamp((t - t0) / (t1 - t0), 0.0, 1.0);
        double error = std::abs(at - z) / z;
        if (t >= 1.0 && t <= 4.0) worst = std::max(worst, error);
        std::printf("T %.3f Z %.3f experiment %.3f error %.3f\n", t, at, z, error);
    }
    std::printf("dam_break_worst_error %.3f\n", worst);
    return 0;
}

void Run(const Options& o, int n, bool verbose) {
    auto ours = std::make_unique<EngineScene>(o, n);
    auto bare = std::make_unique<Box2DScene>(o, o.box2d ? n : 0);
    // The pours one after the other, so the heap growth of ours is its own; they are not timed.
    int pour = 0;
    while (!ours->full() && pour < o.maxPourSteps) {
        ours->Step();
        ++pour;
    }
    double bytes = ours->BytesPerParticle();
    for (int i = 0; !bare->full() && i < o.maxPourSteps; ++i) bare->Step();
    for (int i = 0; i < o.settleSteps; ++i) {
        ours->Step();
        bare->Step();
    }
    std::vector<double> a, b, liquid, inner;
    // Timed awake, as the liquid moves: held from sleeping while measured.
    ours->HoldAwake(true);
    for (int i = 0; i < o.measureSteps; ++i) {
        a.push_back(ours->Step());
        liquid.push_back(ours->liquidMs());
        inner.push_back(ours->box2dMs());
        b.push_back(bare->Step());
    }
    ours->HoldAwake(false);
    double ma = Median(a), mb = Median(b), ml = Median(liquid);
    // The same cup left to stand, then timed again.
    for (int i = 0; i < static_cast<int>(o.restAfter / 0.02f); ++i) ours->Step();
    auto [slow, asleep] = ours->Resting(0.05f);
    std::vector<double> resting;
    for (int i = 0; i < o.measureSteps; ++i) {
        ours->Step();
        resting.push_back(ours->liquidMs());
    }
    std::printf(
        "N %d solver_ms %.3f rest_ms %.3f engine_ms %.3f box2d_ms %.3f ratio %.3f bytes_per_particle %.0f\n",
        n, ml, Median(resting), ma, o.box2d ? mb : 0.0, o.box2d && mb > 0.0 ? ml / mb : 0.0, bytes);
    std::fflush(stdout);
    if (verbose) {
        auto [level, outside] = ours->Level(o);
        // Close-packed drops at the liquid's spacing would stand this high.
        float spacing = o.physics.liquid.spacing;
        float packed = static_cast<float>(n) * 0.8660254f * spacing * spacing / o.cupWidth;
        std::fprintf(stderr,
                     "  pour steps %d, live %d, neighbour pairs %.1f per drop; level %.2f (packed %.2f), "
                     "outside the cup %d; Box2D's part of the engine step %.3f ms; bare Box2D awake %d, "
                     "contacts %d; the solver's arrays %.0f bytes per drop; after standing, %.1f%% of "
                     "the drops slower than 0.05, %.1f%% asleep\n",
                     pour, ours->live(), double(ours->pairs()) / std::max(1, ours->live()), level, packed,
                     outside, Median(inner), bare->awake(), bare->contacts(),
                     double(ours->solverBytes()) / std::max(1, ours->live()), 100.0 * slow, 100.0 * asleep);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    o.physics = PhysicsSettings::Liquid();
    bool verbose = false, damBreak = false;
    float columnWidth = 1.2f;
    CLI::App app{"Liquid step cost on the engine and on bare Box2D"};
    app.add_option("--counts", o.counts, "live drop counts")->delimiter(',');
    app.add_option("--steps", o.measureSteps, "steps measured per count");
    app.add_option("--vi", o.physics.velocityIterations, "velocity iterations");
    app.add_option("--pi", o.physics.positionIterations, "position iterations");
    app.add_option("--mpu", o.physics.metersPerUnit, "Box2D metres per world unit");
    app.add_flag("--continuous,!--no-continuous", o.physics.continuousPhysics, "continuous collision");
    app.add_flag("--sleep,!--no-sleep", o.physics.allowSleeping, "allow sleeping");
    app.add_option("--radius", o.radius, "drop radius");
    app.add_option("--friction", o.friction, "Box2D drop friction");
    app.add_option("--damping", o.damping, "Box2D drop linear damping");
    std::string method = "ddr";
    app.add_option("--method", method,
                   "liquid scheme: ddr (double density relaxation) or pbf (position-based)")
        ->check(CLI::IsMember({"ddr", "pbf"}));
    app.add_option("--substeps", o.physics.liquid.substeps, "liquid solver steps per physics step");
    app.add_option("--iterations", o.physics.liquid.iterations, "position-based constraint iterations");
    app.add_option("--passes", o.physics.liquid.passes, "relaxation passes per solver step");
    app.add_option("--stiffness", o.physics.liquid.stiffness, "pressure stiffness");
    app.add_option("--near-stiffness", o.physics.liquid.nearStiffness, "near-pressure stiffness");
    std::string weight =
        o.physics.liquid.weight == LiquidSettings::Weight::Hydrostatic ? "hydrostatic" : "relaxation";
    app.add_option("--weight", weight,
                   "how a deep liquid carries its weight: hydrostatic (held up by its depth) or "
                   "relaxation (by the density relaxation alone)")
        ->check(CLI::IsMember({"hydrostatic", "relaxation"}));
    app.add_option("--depth-pressure", o.physics.liquid.depthPressure,
                   "share of a hydrostatic liquid's weight its depth's pressure carries");
    app.add_option("--pressure-depth", o.physics.liquid.pressureDepth,
                   "depth down to which the pressure grows in the pairs (below: a lift)");
    app.add_option("--spacing", o.physics.liquid.spacing, "rest distance between drops");
    app.add_option("--kernel-scale", o.physics.liquid.kernelScale, "kernel radius in spacings");
    app.add_option("--cup-width", o.cupWidth, "inner width of the cup");
    app.add_option("--settle", o.settleSteps, "steps run after the pour before measuring");
    app.add_option("--rest-after", o.restAfter, "seconds the cup stands before rest_ms is measured");
    app.add_option("--sleep-steps", o.physics.liquid.sleepSteps,
                   "steps at rest before a drop sleeps (0: never)");
    app.add_option("--sleep-speed", o.physics.liquid.sleepSpeed,
                   "speed under which a drop counts as at rest");
    app.add_option("--wake-speed", o.physics.liquid.wakeSpeed, "speed of a neighbour that wakes a drop");
    app.add_option("--nozzle-height", o.nozzleHeight, "height of the nozzle above the cup floor");
    app.add_option("--rate", o.rate, "drops per second");
    app.add_flag("-v,--verbose", verbose, "pour details on stderr");
    app.add_flag("--dam-break", damBreak,
                 "the collapse of a liquid column instead (see the top of bench/liquid.cpp)");
    app.add_option("--column-width", columnWidth, "the collapsing column's width a (its height is 2a)");
    app.add_flag("--box2d,!--no-box2d", o.box2d, "run the same pour on bare Box2D beside ours");
    CLI11_PARSE(app, argc, argv);
    if (method == "pbf") o.physics.liquid.method = LiquidSettings::Method::PositionBased;
    o.physics.liquid.weight =
        weight == "hydrostatic" ? LiquidSettings::Weight::Hydrostatic : LiquidSettings::Weight::Relaxation;
    if (damBreak) return DamBreak(o, columnWidth);
    for (int n : o.counts) Run(o, n, verbose);
    return 0;
}
