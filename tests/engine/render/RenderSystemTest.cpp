#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderSample.h"
#include "engine/core/GameObject.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace sip;
using sample::PixelAt;
using sample::Rgb;

namespace {

const Rgb kBackground{20, 40, 60};

// A 1080x1920 headless frame; the camera (size 10, at the origin) shows 96 pixels per unit, so
// world (0, 0) is pixel (540, 960) counted from the top-left.
class RenderSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Sprite::ClearLibrary();
        Sprite::SetArtRoot(sample::DataDir());
        display = sample::HeadlessDisplay();
        ASSERT_TRUE(display);
        h = std::make_unique<HeadlessHarness>();
        render = &h->engine().AddSystem<RenderSystem>(*display);
        h->Boot("Render", [](Scene&) {});
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
        camera->orthographicSize = 10.0f;
        camera->backgroundColor = {20 / 255.0f, 40 / 255.0f, 60 / 255.0f, 1};
    }
    void TearDown() override {
        h.reset();
        display.reset();
        Sprite::ClearLibrary();
    }
    SpriteRenderer* AddSprite(const char* name, const char* file, glm::vec3 position, int order = 0) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::Load(file);
        sr->sortingOrder = order;
        return sr;
    }
    struct Frame {
        SDL_Surface* s;
        explicit Frame(SDL_Surface* surface) : s(surface) {}
        ~Frame() { SDL_FreeSurface(s); }
        Rgb at(int x, int y) const { return PixelAt(s, x, y); }
    };
    std::unique_ptr<Frame> Capture(int superSize = 1) {
        std::string error;
        SDL_Surface* s = render->CaptureSurface(superSize, &error);
        EXPECT_TRUE(s) << error;
        return std::make_unique<Frame>(s);
    }

    std::unique_ptr<Display> display;
    std::unique_ptr<HeadlessHarness> h;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, SpritesLandWhereTheCameraPutsThemTheRightWayUp) {
    // square.svg: red top-left, green top-right, blue bottom-left, white bottom-right; 1 unit.
    SpriteRenderer* sr = AddSprite("Square", "square.svg", {2, 1, 0});
    auto f = Capture();
    ASSERT_EQ(f->s->w, 1080);
    // Centre at pixel (540 + 192, 960 - 96); quadrant centres 24 pixels off it.
    EXPECT_TRUE(f->at(732 - 24, 864 - 24).Near({255, 0, 0}, 2)) << f->at(732 - 24, 864 - 24);
    EXPECT_TRUE(f->at(732 + 24, 864 - 24).Near({0, 255, 0}, 2));
    EXPECT_TRUE(f->at(732 - 24, 864 + 24).Near({0, 0, 255}, 2));
    EXPECT_TRUE(f->at(732 + 24, 864 + 24).Near({255, 255, 255}, 2));
    EXPECT_TRUE(f->at(732 + 60, 864).Near(kBackground, 0));
    EXPECT_TRUE(f->at(10, 10).Near(kBackground, 0));

    // Flipped, tinted, turned a quarter counter-clockwise.
    sr->flipX = true;
    sr->color = {1, 1, 1, 1};
    auto flipped = Capture();
    EXPECT_TRUE(flipped->at(732 - 24, 864 - 24).Near({0, 255, 0}, 2)) << flipped->at(732 - 24, 864 - 24);
    sr->flipX = false;
    sr->color = {0.5f, 0.5f, 0.5f, 1};
    sr->transform().SetRotation(90);
    auto turned = Capture();
    // Turned counter-clockwise, top-left goes to bottom-left and bottom-right to top-right.
    EXPECT_TRUE(turned->at(732 - 24, 864 + 24).Near({128, 0, 0}, 3)) << turned->at(732 - 24, 864 + 24);
    EXPECT_TRUE(turned->at(732 + 24, 864 - 24).Near({128, 128, 128}, 3)) << turned->at(732 + 24, 864 - 24);

    // Disabled, or on a layer the camera does not show: not drawn.
    sr->SetEnabled(false);
    EXPECT_TRUE(Capture()->at(732 + 24, 864 + 24).Near(kBackground, 0));
    sr->SetEnabled(true);
    sr->gameObject()->SetLayer(3);
    camera->cullingMask = LayerMask::Of(0);
    EXPECT_TRUE(Capture()->at(732 + 24, 864 + 24).Near(kBackground, 0));
}

TEST_F(RenderSystemTest, SortingOrderDecidesWhatCovers) {
    SpriteRenderer* top = AddSprite("Top", "square.svg", {0, 0, 0}, 5);
    SpriteRenderer* bottom = AddSprite("Bottom", "no_such.svg", {0, 0, 0}, 1);  // magenta placeholder
    bottom->transform().SetLocalScale({2, 2, 1});
    auto f = Capture();
    EXPECT_TRUE(f->at(540 - 24, 960 - 24).Near({255, 0, 0}, 2)) << f->at(540 - 24, 960 - 24);
    Rgb edge = f->at(540 - 80, 960 - 80);
    EXPECT_TRUE(edge.Near({255, 0, 255}, 0) || edge.Near({0, 0, 0}, 0))
        << edge;  // the checker shows round it
    top->sortingOrder = 0;
    Rgb covered = Capture()->at(540 - 24, 960 - 24);
    EXPECT_TRUE(covered.Near({255, 0, 255}, 0) || covered.Near({0, 0, 0}, 0)) << covered;
}

TEST_F(RenderSystemTest, LiquidIsOneSurfaceAndTwoColoursBlendWhereTheyMeet) {
    // A block of drops 4 units wide and 2 high: red on the left half, blue on the right half.
    std::vector<LiquidDrop> drops;
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 21; ++col) {
            float x = -2.0f + float(col) * 0.2f, y = -1.0f + float(row) * 0.2f;
            drops.push_back({{x, y}, 0.1f, x < 0.0f ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1}});
        }
    drops.pop_back();  // keep the colours unequal in count: nothing hinges on symmetry
    render->SetLiquidSource([&] { return LiquidView(drops); });
    // A cup's back behind the liquid (its green quadrant under the right half), a sprite in front.
    AddSprite("Back", "square.svg", {0, -2, 0}, -1)->transform().SetLocalScale({8, 2, 1});
    AddSprite("Front", "square.svg", {2, 0, 0}, 1)->transform().SetLocalScale({0.5f, 0.5f, 1});
    render->SetLiquidSorting(0, 0);

    const std::string png = std::string(SIP_TEST_BINARY_DIR) + "/render_liquid_blend.png";
    std::filesystem::remove(png);
    h->Step();
    std::string error;
    ASSERT_TRUE(render->Capture(png, 1, &error)) << error;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->w, 1080);
    ASSERT_EQ(s->h, 1920);
    // World (x, y) at pixel (540 + 96x, 960 - 96y).
    auto at = [&](float x, float y) { return PixelAt(s, int(540 + 96 * x), int(960 - 96 * y)); };

    // Deep in each half: the pure colour (darkened a little only at the rim).
    EXPECT_TRUE(at(-1.5f, 0).Near({255, 0, 0}, 2)) << at(-1.5f, 0);
    EXPECT_TRUE(at(1.5f, 0).Near({0, 0, 255}, 2)) << at(1.5f, 0);
    // Where they meet (between the last red column, x = -0.2, and the first blue, x = 0): a mix
    // of both, no seam.
    Rgb middle = at(-0.1f, 0);
    EXPECT_GT(middle.r, 80) << middle;
    EXPECT_GT(middle.b, 80) << middle;
    EXPECT_LT(middle.g, 5) << middle;
    // The colour changes smoothly from red to blue across the meeting band.
    int previousRed = 256;
    for (float x = -0.6f; x <= 0.6f; x += 0.05f) {
        Rgb c = at(x, 0.5f);
        EXPECT_LE(c.r, previousRed + 1) << x << " " << c;
        EXPECT_GT(c.r + c.b, 200) << x << " " << c;  // liquid everywhere along the way
        previousRed = c.r;
    }
    // One surface, not dots: between neighbouring drops (0.1 off both lattice lines) it is liquid.
    for (float x : {-1.9f, -0.9f, 0.3f, 1.1f})
        for (float y : {-0.9f, 0.1f, 0.9f}) {
            Rgb c = at(x, y);
            EXPECT_GT(std::max(c.r, c.b), 200) << x << "," << y << " " << c;
            EXPECT_LT(c.g, 40) << x << "," << y << " " << c;
        }
    // The back shows below the liquid and is covered where the liquid is; above it, the backdrop.
    EXPECT_TRUE(at(1.5f, -1.6f).Near({0, 255, 0}, 2)) << at(1.5f, -1.6f);
    EXPECT_TRUE(at(1.5f, -0.95f).Near({0, 0, 255}, 30)) << at(1.5f, -0.95f);
    EXPECT_TRUE(at(0.0f, 1.8f).Near(kBackground, 0)) << at(0.0f, 1.8f);
    // The front sprite's red quadrant covers the blue liquid.
    EXPECT_TRUE(at(1.85f, 0.12f).Near({255, 0, 0}, 2)) << at(1.85f, 0.12f);
    // The top edge is anti-aliased, and sharp: from the backdrop to the liquid within 3 pixels,
    // through a pixel in between.
    int firstLiquid = -1, lastBackdrop = -1, between = 0;
    for (int y = 960 - 96 * 2; y < 960 - 96 / 2; ++y) {
        Rgb c = PixelAt(s, 540 - 144, y);
        if (c.Near(kBackground, 1))
            lastBackdrop = y;
        else if (c.r >= 225 && firstLiquid < 0)
            firstLiquid = y;
        else if (firstLiquid < 0)
            ++between;
    }
    ASSERT_GT(firstLiquid, 0);
    EXPECT_GE(between, 1);
    EXPECT_LE(firstLiquid - lastBackdrop, 4);
    SDL_FreeSurface(s);
}

TEST_F(RenderSystemTest, SuperSizedCaptureShowsTheSameFrameLarger) {
    AddSprite("Square", "square.svg", {0, 0, 0});
    std::vector<LiquidDrop> drops{{{-3, -3}, 0.3f, {1, 1, 0, 1}}};
    render->SetLiquidSource([&] { return LiquidView(drops); });
    int overlayCalls = 0;
    render->AddOverlay(0, [&](Painter& p) {
        ++overlayCalls;
        p.FillRect({0, 0, 100, 50}, {0, 1, 0, 1});  // bottom-left corner of the screen
    });
    auto one = Capture(1);
    auto two = Capture(2);
    ASSERT_EQ(two->s->w, 2160);
    ASSERT_EQ(two->s->h, 3840);
    EXPECT_EQ(overlayCalls, 2);
    struct Probe {
        int x, y;
    } probes[] = {{540 - 24, 960 - 24}, {540 + 24, 960 + 24}, {50, 1900}, {540 - 288, 960 + 288}, {900, 300}};
    for (const Probe& p : probes) {
        Rgb a = one->at(p.x, p.y), b = two->at(2 * p.x, 2 * p.y);
        EXPECT_TRUE(a.Near(b, 3)) << p.x << "," << p.y << " " << a << " vs " << b;
    }
    EXPECT_TRUE(one->at(50, 1900).Near({0, 255, 0}, 0));
    EXPECT_TRUE(one->at(540 - 288, 960 + 288).Near({255, 255, 0}, 3)) << one->at(540 - 288, 960 + 288);
    // A file that cannot be written is an error, not a crash.
    std::string error;
    EXPECT_FALSE(render->Capture("/no/such/folder/x.png", 1, &error));
    EXPECT_NE(error.find("/no/such/folder/x.png"), std::string::npos) << error;
}

// A capture of the scene leaves out what is drawn over the cameras (the UI, ads, developer marks),
// and hands the picture over at the end of the frame it asked for.
TEST_F(RenderSystemTest, SceneCapturesLeaveOutTheOverlays) {
    AddSprite("Square", "square.svg", {0, 0, 0});
    Connection cover = render->AddOverlay(5, [](Painter& p) { p.FillRect({0, 910, 100, 100}, Color{1, 0, 1, 1}); });
    std::unique_ptr<Frame> whole = Capture();
    SurfacePtr scene;
    render->RequestCapture(1, RenderSystem::CaptureScope::Scene, [&](SurfacePtr picture, const std::string& error) {
        EXPECT_TRUE(picture) << error;
        scene = std::move(picture);
    });
    EXPECT_FALSE(scene);
    h->Step();
    ASSERT_TRUE(scene);
    Frame s(scene.release());
    EXPECT_TRUE(whole->at(50, 960).Near({255, 0, 255}, 0)) << whole->at(50, 960);
    EXPECT_FALSE(s.at(50, 960).Near({255, 0, 255}, 40)) << s.at(50, 960);
    // Elsewhere the two are the same picture.
    for (auto [x, y] : {std::pair{540 - 24, 960 - 24}, {540 + 24, 960 + 24}, {900, 1500}})
        EXPECT_TRUE(s.at(x, y).Near(whole->at(x, y), 0)) << x << "," << y;
}

// A picture held at an angle is drawn from a turned copy after its first frame (the software
// renderer's rotation is slow): the copy lands where the turned picture did, flipped or not.
TEST_F(RenderSystemTest, PicturesHeldAtAnAngleLookTheSameFromTheirTurnedCopy) {
    SpriteRenderer* plain = AddSprite("Turned", "square.svg", {-2, 1, 0});
    plain->transform().SetRotation(30.0f);
    SpriteRenderer* flipped = AddSprite("Flipped", "square.svg", {2, -1, 0});
    flipped->transform().SetRotation(-75.0f);
    flipped->flipX = true;
    std::unique_ptr<Frame> direct = Capture();
    for (int i = 0; i < 3; ++i) Capture();  // the copies are made, then used
    EXPECT_GT(render->painter().turnedCopies(), 0u);
    std::unique_ptr<Frame> copied = Capture();
    int differ = 0, coloured = 0;
    for (int y = 600; y < 1300; y += 2)
        for (int x = 200; x < 900; x += 2) {
            Rgb a = direct->at(x, y), b = copied->at(x, y);
            coloured += !a.Near({0, 0, 0}, 10);
            differ += !a.Near(b, 48);
        }
    EXPECT_GT(coloured, 2000);
    EXPECT_LT(differ, coloured / 100) << differ << " of " << coloured;
}

TEST_F(RenderSystemTest, FramesDrawWithoutCamerasAndCapturesCanWaitForTheFrame) {
    camera->gameObject()->SetActive(false);
    const std::string png = std::string(SIP_TEST_BINARY_DIR) + "/render_requested.png";
    std::filesystem::remove(png);
    render->RequestCapture(png, 1);
    EXPECT_FALSE(std::filesystem::exists(png));
    h->Step();
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_EQ(render->framesDrawn(), 1u);
    EXPECT_TRUE(Capture()->at(10, 10).Near({0, 0, 0}, 0));
    render->SetDrawEveryFrame(false);
    h->Step();
    EXPECT_EQ(render->framesDrawn(), 1u);
}

}  // namespace
