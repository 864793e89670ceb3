// The liquid drawn by the GPU's shaders against the CPU's per-pixel cut, the reference, on an
// OpenGL renderer of SDL's offscreen video driver (no display needed), into the window's own
// framebuffer and into a texture target (as captures draw): on fixed scenes the two differ in at
// most 2% of the liquid's pixels by more than 24 of 255.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define SIP_LEAK_CHECKED 1
#else
#define SIP_LEAK_CHECKED 0
#endif

#include "LiquidScenes.h"
#include "RenderSample.h"
#include "engine/render/LiquidSurface.h"
#include "engine/render/Painter.h"

using namespace sip;

namespace {

constexpr int kWidth = 640, kHeight = 800;
constexpr uint8_t kBehind[3] = {40, 90, 200};

class OffscreenGl {
  public:
    OffscreenGl() {
#if SIP_LEAK_CHECKED
        // Mesa's software driver keeps memory until exit from code it generates at run time, which
        // the leak checker cannot name and so cannot be told to ignore; what is allocated while
        // the GL context lives is not checked.
        __lsan_disable();
#endif
        // Over the suite's dummy driver, for this test alone (each test runs in its own process).
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why_ = std::string("no offscreen video: ") + SDL_GetError();
            return;
        }
        window_ = SDL_CreateWindow("liquid", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
                            : nullptr;
        SDL_RendererInfo info{};
        if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 ||
            (std::string(info.name) != "opengl" && std::string(info.name) != "opengles2")) {
            why_ = std::string("no OpenGL renderer offscreen: ") + SDL_GetError();
            return;
        }
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    }
    ~OffscreenGl() {
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
#if SIP_LEAK_CHECKED
        __lsan_enable();
#endif
    }
    const std::string& why() const { return why_; }
    bool ok() const { return why_.empty() && target_; }

    // `drops` with `centre` (world) in the middle, over a plain colour, into the window or the
    // texture target; the pixels read back, ARGB.
    std::vector<uint32_t> Draw(LiquidSurface& surface, const std::vector<LiquidDrop>& drops, glm::vec2 centre,
                               bool intoTexture) {
        SDL_SetRenderTarget(renderer_, intoTexture ? target_ : nullptr);
        SDL_SetRenderDrawColor(renderer_, kBehind[0], kBehind[1], kBehind[2], 255);
        SDL_RenderClear(renderer_);
        sample::DrawLiquid(renderer_, surface, LiquidView(drops), centre, kWidth, kHeight);
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
        SDL_SetRenderTarget(renderer_, nullptr);
        return pixels;
    }

  private:
    std::string why_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
};

int Channel(uint32_t p, int shift) {
    return int(p >> shift & 255);
}
bool Differ(uint32_t a, uint32_t b, int by) {
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > by) return true;
    return false;
}

struct Scene {
    const char* name;
    std::vector<LiquidDrop> drops;
    glm::vec2 centre;
};

// A glass of juice with three toppings' room in it: the drops that settled there taken out.
std::vector<LiquidDrop> JuiceWithToppings() {
    std::vector<LiquidDrop> drops = sample::TurnedCup(0.0f, 0.5f, {0.98f, 0.62f, 0.16f, 1.0f});
    const glm::vec2 toppings[] = {{-0.8f, 1.2f}, {0.5f, 2.0f}, {0.9f, 0.6f}};
    std::erase_if(drops, [&](const LiquidDrop& d) {
        for (glm::vec2 t : toppings)
            if (glm::vec2 o = d.position - t; o.x * o.x + o.y * o.y < 0.3f * 0.3f) return true;
        return false;
    });
    return drops;
}

TEST(LiquidShaderTest, TheGpuDrawsWhatTheCpuDraws) {
    OffscreenGl gl;
    if (!gl.ok()) GTEST_SKIP() << gl.why();
    const Color tea{0.78f, 0.6f, 0.42f, 1.0f};
    const std::vector<Scene> scenes = {
        {"upright", sample::TurnedCup(0.0f, 0.5f, tea), {0.0f, 1.8f}},
        {"tilted 30", sample::TurnedCup(30.0f, 0.8f, tea), {0.0f, 1.8f}},
        {"tilted 60", sample::TurnedCup(60.0f, 0.8f, tea), {0.5f, 1.8f}},
        {"two colours", sample::TwoColourPour(520, {0.96f, 0.45f, 0.55f, 1.0f}, {0.55f, 0.33f, 0.18f, 1.0f}),
         {0.0f, -4.0f}},
        {"juice with toppings", JuiceWithToppings(), {0.0f, 1.8f}},
    };
    for (bool intoTexture : {false, true})
        for (const Scene& scene : scenes) {
            SCOPED_TRACE(std::string(scene.name) + (intoTexture ? ", into a texture" : ", into the window"));
            LiquidSurface gpu, cpu;
            cpu.style.shaders = false;
            cpu.style.cut = LiquidSurface::Style::Cut::PerPixel;
            const std::vector<uint32_t> a = gl.Draw(gpu, scene.drops, scene.centre, intoTexture);
            ASSERT_TRUE(gpu.lastOnGpu()) << "the shaders did not draw";
            EXPECT_EQ(gpu.lastUploadBytes(), scene.drops.size() * 12);
            const std::vector<uint32_t> b = gl.Draw(cpu, scene.drops, scene.centre, intoTexture);
            ASSERT_FALSE(cpu.lastOnGpu());
            const uint32_t behind = 0xFF000000u | uint32_t(kBehind[0]) << 16 | uint32_t(kBehind[1]) << 8 | kBehind[2];
            int liquid = 0, differing = 0;
            for (size_t i = 0; i < a.size(); ++i) {
                if (!Differ(a[i], behind, 24) && !Differ(b[i], behind, 24)) continue;
                ++liquid;
                differing += Differ(a[i], b[i], 24);
            }
            ASSERT_GT(liquid, 20000) << "too little liquid on screen to compare";
            EXPECT_LE(differing, liquid / 50) << differing << " of " << liquid << " liquid pixels differ";
        }
}

}  // namespace
