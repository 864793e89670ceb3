#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RenderSample.h"
#include "engine/core/Log.h"
#include "engine/render/PixelOps.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "support/ScratchDir.h"

using namespace sip;
using sample::PixelAt;
using sample::Rgb;

namespace {

SDL_Surface* Solid(int w, int h, uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return s;
}

uint32_t At(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

// A folder of pre-rendered pictures: "dot.svg" (100 x 80 SVG pixels) at 0.5, 1 and 2, each level a
// solid colour of its own so a drawing tells which file it came from.
class PngSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Sprite::ClearLibrary();
        Sprite::SetArtRoot(sample::DataDir());
        Sprite::SetPngRoot(dir.path().string());
        Sprite::SetArtSource(ArtSource::Png);
        for (auto [name, w, h, colour] : kLevels) Save(name, Solid(w, h, colour));
        WriteManifest(kManifest);
    }
    void TearDown() override {
        Sprite::SetArtSource(ArtSource::Svg);
        Sprite::SetPngRoot("");
        Sprite::ClearLibrary();
    }
    void Save(const std::string& name, SDL_Surface* s) {
        std::filesystem::create_directories((dir / name).parent_path());
        ASSERT_EQ(IMG_SavePNG(s, (dir / name).c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    void WriteManifest(const std::string& text) {
        WriteFile("manifest.json", text);
        Sprite::ClearLibrary();  // read again
    }
    size_t WarningsNaming(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : log.lines())
            if (line.find("[warning]") == 0 && line.find(text) != std::string::npos) ++n;
        return n;
    }
    struct Level {
        const char* file;
        int w, h;
        uint32_t colour;
    };
    static constexpr Level kLevels[] = {{"pics/dot@0.5x.png", 50, 40, 0xFFFF0000u},
                                        {"pics/dot@1x.png", 100, 80, 0xFF00FF00u},
                                        {"pics/dot@2x.png", 200, 160, 0xFF0000FFu}};
    static constexpr const char* kManifest = R"({"format": 1, "pictures": {"pics/dot.svg": {
        "size": [100, 80], "levels": [
        {"density": 2, "file": "pics/dot@2x.png", "width": 200, "height": 160},
        {"density": 0.5, "file": "pics/dot@0.5x.png", "width": 50, "height": 40},
        {"density": 1, "file": "pics/dot@1x.png", "width": 100, "height": 80}]}}})";
    testsupport::ScratchDir dir;
    LogCapture log;
};

TEST_F(PngSourceTest, KeepsTheSvgSizeAndDrawsFromTheFittingFile) {
    auto sprite = Sprite::Load("pics/dot.svg");
    ASSERT_FALSE(sprite->placeholder());
    EXPECT_EQ(sprite->pixelSize(), glm::vec2(100, 80));
    EXPECT_EQ(sprite->worldSize(), glm::vec2(1.0f, 0.8f));
    EXPECT_EQ(Sprite::Load("pics/dot.svg"), sprite);
    // A file of exactly the size is copied; otherwise the smallest at least twice the size, else
    // the largest.
    struct Case {
        int w, h;
        Rgb colour;
    };
    const Rgb half{255, 0, 0}, one{0, 255, 0}, two{0, 0, 255};
    for (auto [w, h, colour] :
         {Case{50, 40, half}, Case{100, 80, one}, Case{200, 160, two}, Case{1, 1, half}, Case{25, 20, half},
          Case{26, 20, one}, Case{25, 21, one}, Case{51, 40, two}, Case{75, 60, two}, Case{300, 240, two}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_Surface* s = sprite->RasterizeSize(w, h);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
        EXPECT_TRUE(PixelAt(s, w / 2, h / 2).Near(colour, 0)) << PixelAt(s, w / 2, h / 2);
        EXPECT_TRUE(PixelAt(s, w - 1, h - 1).Near(colour, 0));
        EXPECT_EQ(At(s, 0, 0) >> 24, 0xFFu);
        SDL_FreeSurface(s);
    }
    // A size in passing (a density step): a file within a quarter octave as it is, else the
    // smallest at least as large.
    struct Step {
        float density;
        int w;
        Rgb colour;
    };
    for (auto [density, w, colour] :
         {Step{1.0f, 100, one}, Step{1.15f, 100, one}, Step{0.86f, 100, one}, Step{0.83f, 83, one},
          Step{0.71f, 71, one}, Step{1.41f, 141, two}, Step{4.0f, 400, two}}) {
        SCOPED_TRACE(density);
        SDL_Surface* s = sprite->Rasterize(density);
        EXPECT_EQ(s->w, w);
        EXPECT_TRUE(PixelAt(s, s->w / 2, s->h / 2).Near(colour, 0)) << PixelAt(s, s->w / 2, s->h / 2);
        SDL_FreeSurface(s);
    }
    EXPECT_EQ(log.lines().size(), 0u);

    // The renderer's per-size cache takes them as it takes SVG pictures.
    auto display = sample::HeadlessDisplay(64, 64);
    TextureCache cache(display->renderer());
    TextureCache::Texture t;
    for (int frame = 0; frame < TextureCache::kSteadyFrames; ++frame, cache.EndFrame())
        t = cache.GetSized(*sprite, 77, 61);
    EXPECT_TRUE(t.exact);
    EXPECT_EQ(t.width, 77);
    EXPECT_TRUE(t.opaque);
}

// Whatever is wrong with the folder, the picture shows the placeholder and one warning names what.
TEST_F(PngSourceTest, MissingOrBrokenFilesNameTheProblemOnceAndShowAPlaceholder) {
    struct Case {
        const char* what;
        std::string manifest;  // empty: none
        std::string picture;
        std::string said;
    };
    const std::string base = R"({"format": 1, "pictures": {"pics/dot.svg": {"size": [100, 80], "levels": [)";
    const std::string level1 = R"({"density": 1, "file": "pics/dot@1x.png", "width": 100, "height": 80})";
    const std::vector<Case> cases = {
        {"no manifest", "", "pics/dot.svg", "manifest.json: file not found"},
        {"manifest not JSON", "{\"format\": 1,", "pics/dot.svg", "not a JSON object"},
        {"another format", R"({"format": 2, "pictures": {}})", "pics/dot.svg", "field 'format'"},
        {"a level without a size", base + R"({"density": 1, "file": "pics/dot@1x.png"}]}}})", "pics/dot.svg",
         "field 'width'"},
        {"no levels", base + "]}}}", "pics/dot.svg", "field 'levels'"},
        {"picture not listed", kManifest, "pics/other.svg",
         "not in " + dir.path().string() + "/manifest.json"},
        {"file missing",
         base + level1 + R"(, {"density": 3, "file": "pics/gone.png", "width": 300, "height": 240}]}}})",
         "pics/dot.svg", "pics/gone.png: file not found"},
        {"not a PNG", base + R"({"density": 1, "file": "manifest.json", "width": 100, "height": 80}]}}})",
         "pics/dot.svg", "manifest.json: not a PNG file"},
        {"another size",
         base + R"({"density": 1, "file": "pics/dot@2x.png", "width": 100, "height": 80}]}}})",
         "pics/dot.svg", "200x160 pixels, the manifest says 100x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "manifest.json");
        if (!c.manifest.empty()) WriteManifest(c.manifest);
        Sprite::ClearLibrary();
        log.Clear();
        auto sprite = Sprite::Load(c.picture);
        EXPECT_TRUE(sprite->placeholder());
        Sprite::Load(c.picture);  // asked again: no second line
        EXPECT_EQ(WarningsNaming(c.said), 1u) << (log.lines().empty() ? "" : log.lines().front());
        EXPECT_EQ(WarningsNaming(c.picture), 1u);
        SDL_Surface* s = sprite->Rasterize(1.0f);
        EXPECT_TRUE(PixelAt(s, 2, 2).Near({255, 0, 255}, 0));  // the checker
        SDL_FreeSurface(s);
    }
}

// A file whose header is sound but whose image data is cut short loads, and fails when drawn: one
// warning, the checker at every size, no crash.
TEST_F(PngSourceTest, ACorruptImageIsFoundWhenDrawn) {
    std::ifstream in(dir / "pics/dot@1x.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 60u);
    for (size_t keep : {size_t(40), bytes.size() - 20}) {
        SCOPED_TRACE(keep);
        std::string cut = bytes.substr(0, keep);
        if (keep > 40) cut += std::string(20, '\x5a');
        WriteFile("pics/dot@1x.png", cut);
        Sprite::ClearLibrary();
        log.Clear();
        auto sprite = Sprite::Load("pics/dot.svg");
        EXPECT_FALSE(sprite->placeholder());
        for (int size : {100, 40}) {  // both drawn from that file
            SDL_Surface* s = sprite->RasterizeSize(size, size * 4 / 5);
            ASSERT_TRUE(s);
            EXPECT_TRUE(PixelAt(s, 1, 1).Near({255, 0, 255}, 0)) << PixelAt(s, 1, 1);
            SDL_FreeSurface(s);
        }
        EXPECT_EQ(WarningsNaming("cannot draw pics/dot.svg"), 1u);
        EXPECT_EQ(WarningsNaming("dot@1x.png"), 1u);
    }
}

// Shrinking keeps what is drawn: a one-pixel line keeps its weight (spread, not lost between
// samples), its colour keeps its hue (no dark fringe from transparent neighbours), and transparent
// pixels take a neighbour's colour for the GPU's linear filtering.
TEST(Resample, AveragesAreasInPremultipliedAlpha) {
    SDL_Surface* src = Solid(12, 4, 0x00000000u);
    for (int y = 0; y < 4; ++y) static_cast<uint32_t*>(src->pixels)[y * (src->pitch / 4) + 5] = 0xFFFF8000u;
    struct Case {
        int w;
        float weight;  // of the line in the result, in pixels
    };
    for (auto [w, weight] : {Case{12, 1.0f}, Case{6, 0.5f}, Case{5, 5.0f / 12.0f}, Case{3, 0.25f}}) {
        SCOPED_TRACE(w);
        SDL_Surface* dst = Solid(w, 2, 0x12345678u);
        Resample(src, dst);
        float alpha = 0.0f;
        for (int x = 0; x < w; ++x) {
            const uint32_t p = At(dst, x, 1);
            alpha += float(p >> 24) / 255.0f;
            const bool nearLine =
                (p >> 24) || (x > 0 && (At(dst, x - 1, 1) >> 24)) || (x + 1 < w && (At(dst, x + 1, 1) >> 24));
            if (nearLine) {
                EXPECT_EQ(p & 0x00FFFFFFu, 0x00FF8000u) << x;  // the line's colour, or bled from it
            }
        }
        EXPECT_NEAR(alpha, weight, 0.02f);
        SDL_FreeSurface(dst);
    }
    // Growing interpolates: a two-pixel ramp from transparent to opaque.
    SDL_Surface* ramp = Solid(2, 1, 0xFF0080FFu);
    static_cast<uint32_t*>(ramp->pixels)[0] = 0x00000000u;
    SDL_Surface* wide = Solid(8, 1, 0);
    Resample(ramp, wide);
    EXPECT_EQ(At(wide, 0, 0) >> 24, 0u);
    EXPECT_EQ(At(wide, 7, 0), 0xFF0080FFu);
    for (int x = 1; x < 8; ++x) EXPECT_GE(At(wide, x, 0) >> 24, At(wide, x - 1, 0) >> 24);
    EXPECT_EQ(At(wide, 4, 0) & 0x00FFFFFFu, 0x000080FFu);
    SDL_FreeSurface(ramp);
    SDL_FreeSurface(wide);
    SDL_FreeSurface(src);
}

}  // namespace
