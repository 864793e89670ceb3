// The fast drawing (pictures at exact sizes, opaque art copied, nothing drawn under a covering
// background, the still pictures under the liquid composed into one texture, the liquid cut per
// cell) against the reference drawing (density-step textures, blended, every clear and picture,
// the liquid cut per pixel), on one fixed scene: the same picture within a small tolerance. And the
// composed layers against the same pictures drawn one by one, exactly, after every kind of change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "RenderSample.h"
#include "engine/core/GameObject.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace sip;

namespace {

// A vertical gradient with a band of stripes: scaling or an off-by-one placement shows in it.
std::string Backdrop(const char* top, const char* bottom) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920">)") +
           R"(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)" +
           R"(<stop offset="0" stop-color=")" + top + R"("/><stop offset="1" stop-color=")" + bottom +
           R"("/></linearGradient></defs>)" + R"svg(<rect width="1080" height="1920" fill="url(#g)"/>)svg" +
           R"(<rect x="100" y="300" width="40" height="1200" fill="#203040"/>)" +
           R"(<rect x="180" y="300" width="8" height="1200" fill="#f0e0d0"/></svg>)";
}

// A translucent badge with a soft edge.
constexpr const char* kBadge =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">)"
    R"(<rect x="4" y="4" width="112" height="72" rx="20" fill="#2a9d8f" fill-opacity="0.7"/>)"
    R"(<circle cx="60" cy="40" r="18" fill="#e9c46a"/></svg>)";

struct Surface {
    SDL_Surface* s = nullptr;
    explicit Surface(SDL_Surface* surface) : s(surface) {}
    Surface(Surface&& o) noexcept : s(o.s) { o.s = nullptr; }
    Surface(const Surface&) = delete;
    ~Surface() { SDL_FreeSurface(s); }
};

// Share of pixels whose channels differ by more than `tolerance` of 255.
double DifferingShare(const SDL_Surface* a, const SDL_Surface* b, int tolerance) {
    if (a->w != b->w || a->h != b->h) return 1.0;
    size_t differing = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (!sample::PixelAt(a, x, y).Near(sample::PixelAt(b, x, y), tolerance)) ++differing;
    return double(differing) / (double(a->w) * double(a->h));
}

class DrawingPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Sprite::ClearLibrary();
        Sprite::SetArtRoot(sample::DataDir());
        display = sample::HeadlessDisplay();
        ASSERT_TRUE(display);
        h = std::make_unique<HeadlessHarness>();
        render = &h->engine().AddSystem<RenderSystem>(*display);
        drops = sample::TwoColourPour(520, {0.96f, 0.45f, 0.55f, 1.0f}, {0.55f, 0.33f, 0.18f, 1.0f});
        render->SetLiquidSource([this] { return LiquidView(drops); });
        h->Boot("Drawing", sample::BuildCupScene);

        // Behind everything, over the whole screen (the camera shows 20 units of height).
        auto* back = GameObject::Create("Backdrop");
        backdrop = back->AddComponent<SpriteRenderer>();
        backdrop->sprite = Sprite::FromSvg("backdrop", Backdrop("#fbe8d3", "#e6b89c"), 96.0f);
        backdrop->sortingOrder = -10;

        auto sprite = [](const char* name, glm::vec3 at, float rotation, glm::vec3 scale, Color tint) {
            auto* go = GameObject::Create(name);
            go->transform().SetPosition(at);
            go->transform().SetRotation(rotation);
            go->transform().SetLocalScale(scale);
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = Sprite::FromSvg(name, kBadge);
            sr->color = tint;
            sr->sortingOrder = 5;
            return sr;
        };
        sprite("Plain", {-3.0f, 5.0f, 0}, 0.0f, {1, 1, 1}, Color::White());
        sprite("Turned", {3.0f, 5.0f, 0}, 30.0f, {1.3f, 1.3f, 1}, Color::White());
        sprite("Mirrored", {-3.0f, 2.0f, 0}, 0.0f, {-0.77f, 1.1f, 1}, {1.0f, 0.8f, 0.8f, 0.6f});
        sprite("Odd size", {3.1f, 2.05f, 0}, 0.0f, {2.37f, 0.93f, 1}, Color::White());
    }
    void TearDown() override {
        h.reset();
        display.reset();
        Sprite::ClearLibrary();
    }

    // Enough frames for the exact sizes to be made and the still pictures composed.
    static constexpr int kSettleFrames = TextureCache::kSteadyFrames + StaticLayers::kSteadyDraws + 1;

    Surface Draw(bool reference, LiquidSurface::Style::Cut cut) {
        render->SetReferenceDrawing(reference);
        render->liquidSurface().style.cut = cut;
        if (!reference)
            for (int i = 0; i < kSettleFrames; ++i) Surface{render->CaptureSurface(1)};
        return Surface{render->CaptureSurface(1)};
    }
    // The current scene by the reference and the fast sprites, and by the liquid's two cuts (the
    // one a GPU renderer takes, here on the software one).
    void ExpectSamePicture(const char* when) {
        using Cut = LiquidSurface::Style::Cut;
        Surface reference = Draw(true, Cut::PerPixel);
        Surface fast = Draw(false, Cut::PerPixel);
        // The backdrop and the cup's back, under the liquid.
        EXPECT_EQ(render->staticLayers().lastComposedPictures(0), 2) << when;
        Surface cells = Draw(false, Cut::PerCell);
        ASSERT_TRUE(reference.s && fast.s && cells.s);
        EXPECT_LE(DifferingShare(reference.s, fast.s, 8), 0.01) << "sprites, " << when;
        EXPECT_LE(DifferingShare(fast.s, cells.s, 8), 0.01) << "liquid, " << when;
    }
    // The next frame as composed, and the same frame with every picture drawn one by one.
    std::pair<Surface, Surface> ComposedAndDirect() {
        Surface composed{render->CaptureSurface(1)};
        render->SetComposingStaticLayers(false);
        Surface direct{render->CaptureSurface(1)};
        render->SetComposingStaticLayers(true);
        return {std::move(composed), std::move(direct)};
    }

    std::unique_ptr<Display> display;
    std::unique_ptr<HeadlessHarness> h;
    RenderSystem* render = nullptr;
    SpriteRenderer* backdrop = nullptr;
    std::vector<LiquidDrop> drops;
};

TEST_F(DrawingPathTest, FastDrawingShowsTheReferencePicture) {
    ExpectSamePicture("first frames");

    backdrop->sprite = Sprite::FromSvg("backdrop 2", Backdrop("#1d3557", "#457b9d"), 96.0f);
    ExpectSamePicture("after a background change");

    // A background that no longer covers the screen: the camera's clear shows around it again.
    backdrop->transform().SetLocalScale({0.6f, 0.6f, 1});
    ExpectSamePicture("with the background not covering the screen");
    backdrop->transform().SetLocalScale({1, 1, 1});

    display->SetScreenSize(720, 1280);
    h->Step();
    ExpectSamePicture("after a screen-size change");
}

// Every change to a composed picture or to what it is composed over shows in the very next frame:
// that frame is exactly the pictures drawn one by one, and once they hold still again they are
// composed anew.
TEST_F(DrawingPathTest, AChangeUnderTheLiquidShowsOnTheNextFrame) {
    GameObject* cupBack = h->engine().FindByPath("CupBack");
    ASSERT_TRUE(cupBack);
    auto* cupRenderer = cupBack->GetComponent<SpriteRenderer>();
    Camera* camera = Camera::main();
    SpriteRenderer* added = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"the backdrop's picture",
         [&] { backdrop->sprite = Sprite::FromSvg("backdrop 2", Backdrop("#1d3557", "#457b9d"), 96.0f); }},
        {"the cup moved by a pixel",
         [&] {
             cupBack->transform().SetPosition({0.1f, -3.8f, 0});
         }},
        {"the cup tinted",
         [&] {
             cupRenderer->color = {0.7f, 0.9f, 1.0f, 1.0f};
         }},
        {"a picture added between them",
         [&] {
             auto* go = GameObject::Create("Between");
             go->transform().SetPosition({-2.0f, -2.0f, 0});
             added = go->AddComponent<SpriteRenderer>();
             added->sprite = Sprite::FromSvg("between", kBadge);
             added->sortingOrder = -5;
         }},
        {"the added picture hidden", [&] { added->SetEnabled(false); }},
        {"the backdrop no longer covering the screen",
         [&] {
             backdrop->transform().SetLocalScale({0.6f, 0.6f, 1});
         }},
        {"the camera's clear colour",
         [&] {
             camera->backgroundColor = {0.2f, 0.5f, 0.3f, 1.0f};
         }},
        {"the camera moved",
         [&] {
             camera->transform().SetPosition({0.3f, 0.2f, -10});
         }},
        {"the cup's back gone", [&] { cupBack->SetActive(false); }},
    };
    for (int i = 0; i < kSettleFrames; ++i) Surface{render->CaptureSurface(1)};
    for (const Change& change : changes) {
        ASSERT_GT(render->staticLayers().lastComposedPictures(0), 0) << "before " << change.what;
        const uint64_t compositions = render->staticLayers().compositions();
        Surface before{render->CaptureSurface(1)};
        change.apply();
        auto [next, direct] = ComposedAndDirect();
        ASSERT_TRUE(before.s && next.s && direct.s);
        EXPECT_GT(DifferingShare(before.s, next.s, 0), 0.0) << change.what << " does not show";
        EXPECT_EQ(DifferingShare(next.s, direct.s, 0), 0.0) << change.what << ": a stale picture";

        for (int i = 0; i < kSettleFrames; ++i) Surface{render->CaptureSurface(1)};
        EXPECT_GT(render->staticLayers().compositions(), compositions) << change.what;
        auto [settled, settledDirect] = ComposedAndDirect();
        EXPECT_GT(render->staticLayers().lastComposedPictures(0), 0) << change.what;
        EXPECT_EQ(DifferingShare(settled.s, settledDirect.s, 0), 0.0) << change.what << ", composed again";
    }
}

// A still scene is composed once; a picture in motion under the liquid keeps the pictures above it
// out of the composition without composing anew every frame; a capture at another size draws
// directly and leaves the frames' composition alone.
TEST_F(DrawingPathTest, StillLayersAreComposedOnce) {
    StaticLayers& layers = render->staticLayers();
    for (int i = 0; i < kSettleFrames; ++i) Surface{render->CaptureSurface(1)};
    const uint64_t composed = layers.compositions();
    for (int i = 0; i < 20; ++i) Surface{render->CaptureSurface(1)};
    EXPECT_EQ(layers.compositions(), composed);
    EXPECT_EQ(layers.lastComposedPictures(0), 2);

    Surface twice{render->CaptureSurface(2)};
    ASSERT_TRUE(twice.s);
    EXPECT_EQ(twice.s->w, 2 * display->screenSize().x);
    Surface{render->CaptureSurface(1)};
    EXPECT_EQ(layers.compositions(), composed);
    EXPECT_EQ(layers.lastComposedPictures(0), 2);

    // The backdrop drifting: nothing above it can be composed over it.
    for (int i = 0; i < 3 * StaticLayers::kSteadyDraws; ++i) {
        backdrop->transform().SetPosition({0.01f * float(i + 1), 0.0f, 0.0f});
        auto [next, direct] = ComposedAndDirect();
        EXPECT_EQ(layers.lastComposedPictures(0), 0) << i;
        EXPECT_EQ(DifferingShare(next.s, direct.s, 0), 0.0) << i;
    }
    EXPECT_EQ(layers.compositions(), composed);
}

TEST_F(DrawingPathTest, SteadySizesUseExactTexturesAndMovingOnesTheDensitySteps) {
    TextureCache& cache = render->textures();
    auto sprite = Sprite::FromSvg("badge", kBadge);
    // A size asked for on fewer than kSteadyFrames frames in a row gets a density step.
    for (int frame = 0; frame < TextureCache::kSteadyFrames + 1; ++frame) {
        TextureCache::Texture t = cache.GetSized(*sprite, 100 + frame, 67);
        EXPECT_FALSE(t.exact) << frame;
        cache.EndFrame();
    }
    for (int frame = 0; frame < TextureCache::kSteadyFrames; ++frame) {
        TextureCache::Texture t = cache.GetSized(*sprite, 211, 141);
        EXPECT_EQ(t.exact, frame + 1 == TextureCache::kSteadyFrames) << frame;
        if (t.exact) {
            EXPECT_EQ(t.width, 211);
            EXPECT_EQ(t.height, 141);
            EXPECT_FALSE(t.opaque);  // rounded corners
        }
        cache.EndFrame();
    }
    // At most kExactPerFrame new exact sizes are rasterised in one frame; the rest come later.
    std::vector<std::shared_ptr<const Sprite>> many;
    for (int i = 0; i < TextureCache::kExactPerFrame + 3; ++i)
        many.push_back(Sprite::FromSvg("many", kBadge));
    for (int frame = 0; frame + 1 < TextureCache::kSteadyFrames; ++frame) {
        for (auto& s : many) cache.GetSized(*s, 50, 33);
        cache.EndFrame();
    }
    int exact = 0;
    for (auto& s : many) exact += cache.GetSized(*s, 50, 33).exact;
    EXPECT_EQ(exact, TextureCache::kExactPerFrame);
    cache.EndFrame();
    exact = 0;
    for (auto& s : many) exact += cache.GetSized(*s, 50, 33).exact;
    EXPECT_EQ(exact, int(many.size()));

    // Without exact sizes (the reference drawing) every size takes the density steps.
    cache.SetExactSizes(false);
    EXPECT_FALSE(cache.GetSized(*sprite, 211, 141).exact);
    // A flat white square is never rasterised per size.
    cache.SetExactSizes(true);
    auto white = Sprite::White();
    for (int frame = 0; frame < TextureCache::kSteadyFrames + 1; ++frame) {
        TextureCache::Texture t = cache.GetSized(*white, 300, 300);
        EXPECT_FALSE(t.exact);
        EXPECT_TRUE(t.opaque);
        cache.EndFrame();
    }
}

}  // namespace
