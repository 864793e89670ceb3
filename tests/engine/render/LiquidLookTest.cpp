// How the liquid looks on the CPU path, the software renderer's reference: a full cup turned to
// any tilt shows no holes inside its outline, and a pouring tap draws one continuous stream no
// wider than half again its nozzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "LiquidScenes.h"
#include "engine/core/Random.h"
#include "engine/liquidscene/LiquidCoupling.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LiquidSurface.h"
#include "engine/render/Painter.h"
#include "support/PhysicsScene.h"

using namespace sip;

namespace {

constexpr float kPixelsPerUnit = sample::kLiquidPixelsPerUnit;
constexpr uint32_t kBehind = 0xFFFF00FFu;  // magenta: whatever is behind the liquid

// The liquid alone, drawn by LiquidSurface on a software renderer over magenta; `centre` (world)
// lands in the middle of a width x height picture.
class LiquidPicture {
  public:
    LiquidPicture(const LiquidView& drops, glm::vec2 centre, int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface_);
        SDL_FillRect(surface_, nullptr, kBehind);
        LiquidSurface surface;
        sample::DrawLiquid(renderer, surface, drops, centre, width, height);
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
    }
    ~LiquidPicture() { SDL_FreeSurface(surface_); }
    void Save(const std::string& path) const { SDL_SaveBMP(surface_, path.c_str()); }
    LiquidPicture(const LiquidPicture&) = delete;
    LiquidPicture& operator=(const LiquidPicture&) = delete;

    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Mostly liquid: less than half of what is behind shows through.
    bool Liquid(int x, int y) const {
        const uint32_t p = static_cast<const uint32_t*>(surface_->pixels)[size_t(y) * (surface_->pitch / 4) + x];
        const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
        // Magenta against any liquid colour: green comes up where liquid covers it.
        return g > 127 || std::abs(r - 255) + std::abs(b - 255) > 255;
    }

    // Pixels showing what is behind inside the outline (not reached from the picture's border
    // without crossing liquid), over all pixels inside it.
    double HoleShare(int* holes = nullptr) const {
        const int w = width(), h = height();
        std::vector<uint8_t> outside(size_t(w) * size_t(h), 0);
        std::vector<int> stack;
        auto push = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= w || y >= h) return;
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (outside[i] || Liquid(x, y)) return;
            outside[i] = 1;
            stack.push_back(int(i));
        };
        for (int x = 0; x < w; ++x) push(x, 0), push(x, h - 1);
        for (int y = 0; y < h; ++y) push(0, y), push(w - 1, y);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            push(x + 1, y), push(x - 1, y), push(x, y + 1), push(x, y - 1);
        }
        int inside = 0, holePixels = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (outside[size_t(y) * size_t(w) + size_t(x)]) continue;
                ++inside;
                holePixels += !Liquid(x, y);
            }
        if (holes) *holes = holePixels;
        return inside > 0 ? double(holePixels) / double(inside) : 0.0;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// A full cup of the game's drops (radius 0.05) turned `degrees` from down, 0.8 s after the turn,
// when the liquid runs out over the rim and tears thin.
TEST(LiquidLookTest, AFullCupShowsNoHolesAtAnyTilt) {
    for (float degrees : {30.0f, 60.0f, 90.0f, 120.0f}) {
        SCOPED_TRACE(degrees);
        const std::vector<LiquidDrop> drops = sample::TurnedCup(degrees, 0.8f, {0.78f, 0.6f, 0.42f, 1.0f});
        LiquidPicture picture(LiquidView(drops), {0.0f, 1.5f}, 1000, 1000);
        int holes = 0;
        if (const char* dir = std::getenv("SIP_LOOK_SHOTS"))
            picture.Save(std::string(dir) + "/tilt" + std::to_string(int(degrees)) + ".png");
        EXPECT_LE(picture.HoleShare(&holes), 0.005) << holes << " pixels of holes";
    }
}

// A tap of the game's nozzle pouring onto a wide floor five units below: over the first two units
// of its fall (below that the tap's spread of 6 degrees widens the jet itself), every row of
// pixels shows the stream in one piece, at most 1.5 nozzles wide.
TEST(LiquidLookTest, APouringTapDrawsOneStreamAtMostHalfAgainItsNozzle) {
    test::PhysicsScene scene;
    Random::Seed(5);
    scene.Box("Floor", {0.0f, -0.25f}, {30.0f, 0.5f});
    GameObject* tap = scene.Inactive("Tap", {0.0f, 5.0f});
    auto* emitter = tap->AddComponent<LiquidEmitter>();
    emitter->emissionRate = 640.0f;
    emitter->particleCount = 2000;
    emitter->particleRadius = 0.05f;
    emitter->nozzleWidth = 0.62f;
    emitter->initialVelocity = {0.0f, -12.5f};
    emitter->spread = 6.0f;
    tap->SetActive(true);
    emitter->StartEmitting();
    scene.Steps(40);

    // The picture spans y 0 .. 6 (world), x -3 .. 3.
    LiquidPicture picture(LiquidCoupling::Find(&scene.world())->view(), {0.0f, 3.0f}, 576, 576);
    const int nozzle = int(std::lround(0.62f * kPixelsPerUnit));
    auto row = [&](float y) { return int(std::lround(576.0f / 2 - (y - 3.0f) * kPixelsPerUnit)); };
    if (const char* dir = std::getenv("SIP_LOOK_SHOTS")) picture.Save(std::string(dir) + "/stream.png");
    int widest = 0;
    for (int y = row(4.7f); y <= row(2.7f); ++y) {
        int left = -1, right = -1, covered = 0;
        for (int x = 0; x < picture.width(); ++x)
            if (picture.Liquid(x, y)) {
                if (left < 0) left = x;
                right = x;
                ++covered;
            }
        ASSERT_GE(left, 0) << "the stream breaks at row " << y;
        const int width = right - left + 1;
        widest = std::max(widest, width);
        EXPECT_EQ(covered, width) << "the stream is in pieces at row " << y;
    }
    EXPECT_LE(widest, nozzle * 3 / 2) << "nozzle " << nozzle << " pixels";
}

}  // namespace
