/*
 * Checks a picture's way from file to texture: loading by name, rasterising at a density, and
 * caching the result within a byte budget. The library of loaded sprites outlives a single test,
 * so the fixture empties it before and after each one. Log lines are captured for the whole test,
 * which lets a failed load be judged by the warnings it leaves as well as by its placeholder.
 */
#include <gtest/gtest.h>

#include "RenderSample.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

using namespace sip;
using sample::PixelAt;
using sample::Rgb;

namespace {

class SpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Sprite::ClearLibrary();
        Sprite::SetArtRoot(sample::DataDir());
    }
    void TearDown() override { Sprite::ClearLibrary(); }
    size_t WarningsNaming(const std::string& file) const {
        size_t n = 0;
        // A line counts only if it starts with the warning tag and holds the file name, so
        // warnings about other files do not disturb the count.
        for (const std::string& line : log.lines())
            if (line.find("[warning]") == 0 && line.find(file) != std::string::npos) ++n;
        return n;
    }
    LogCapture log;
};

TEST_F(SpriteTest, LoadsSvgSizeAndRasterisesAtAnyDensity) {
    auto sprite = Sprite::Load("square.svg");
    ASSERT_FALSE(sprite->placeholder());
    EXPECT_EQ(sprite->pixelSize(), glm::vec2(100, 100));
    EXPECT_EQ(sprite->worldSize(), glm::vec2(1, 1));
    // World size is pixels divided by pixels per unit: 100 / 50 = 2, while the default setting
    // above gives 1.
    EXPECT_EQ(Sprite::Load("square.svg", 50.0f)->worldSize(), glm::vec2(2, 2));
    // Shared: the same file and settings give the same picture.
    EXPECT_EQ(Sprite::Load("square.svg"), sprite);

    SDL_Surface* s = sprite->Rasterize(2.0f);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 200);
    EXPECT_EQ(s->h, 200);
    // SVG quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
    EXPECT_TRUE(PixelAt(s, 20, 20).Near({255, 0, 0}, 1)) << PixelAt(s, 20, 20);
    EXPECT_TRUE(PixelAt(s, 180, 20).Near({0, 255, 0}, 1));
    EXPECT_TRUE(PixelAt(s, 20, 180).Near({0, 0, 255}, 1));
    EXPECT_TRUE(PixelAt(s, 180, 180).Near({255, 255, 255}, 1));
    SDL_FreeSurface(s);
    EXPECT_EQ(WarningsNaming("square.svg"), 0u);
}

TEST_F(SpriteTest, MissingOrBrokenFileNamesItOnceAndShowsAPlaceholder) {
    for (const char* file : {"no/such/picture.svg", "broken.svg"}) {
        auto sprite = Sprite::Load(file);
        ASSERT_TRUE(sprite) << file;
        EXPECT_TRUE(sprite->placeholder()) << file;
        EXPECT_EQ(sprite->worldSize(), glm::vec2(1, 1));
        Sprite::Load(file);  // asked again: no second line
        EXPECT_EQ(WarningsNaming(file), 1u) << file;

        SDL_Surface* s = sprite->Rasterize(1.0f);
        ASSERT_TRUE(s);
        // A magenta and black checker.
        EXPECT_TRUE(PixelAt(s, 2, 2).Near({255, 0, 255}, 0)) << PixelAt(s, 2, 2);
        // An eighth of the width further right, the same row must have changed from magenta to
        // black.
        EXPECT_TRUE(PixelAt(s, 2 + s->w / 8, 2).Near({0, 0, 0}, 0));
        SDL_FreeSurface(s);
    }
    EXPECT_TRUE(Sprite::FromSvg("inline", "<svg")->placeholder());
}

TEST_F(SpriteTest, TextureCacheKeepsOneTexturePerDensityStep) {
    // Declared before the cache, so the renderer is still there when the cache is destroyed.
    auto display = sample::HeadlessDisplay(64, 64);
    ASSERT_TRUE(display);
    TextureCache cache(display->renderer(), size_t(1) << 20);
    auto sprite = Sprite::Load("square.svg");
    SDL_Texture* one = cache.Get(*sprite, 1.0f);
    ASSERT_TRUE(one);
    EXPECT_EQ(cache.Get(*sprite, 1.05f), one);  // close enough: the same texture
    SDL_Texture* two = cache.Get(*sprite, 2.0f);
    EXPECT_NE(two, one);
    int w = 0, h = 0;
    SDL_QueryTexture(two, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(cache.count(), 2u);
    // Over the 1 MB budget: the least recently used texture goes.
    cache.Get(*sprite, 4.0f);  // 400x400, 640 KB
    cache.Get(*sprite, 2.0f);
    // At 4 bytes a pixel the textures for 1, 2 and 4 take 40,000 + 160,000 + 640,000 bytes, and
    // this one brings the sum to about 1,160,000, over 1,048,576. Dropping density 1 is not
    // enough, so density 4 goes too; density 2 stays because it was asked for again just before.
    cache.Get(*sprite, 2.9f);  // 283x283, 320 KB: now over budget
    EXPECT_LE(cache.bytes(), size_t(1) << 20);
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.Get(*sprite, 2.0f), two);
}

}  // namespace
