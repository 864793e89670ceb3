/*
 * Draws through a Painter into a headless renderer and reads the pixels back to check position,
 * colour, clipping, fills and text. The fixture builds the display first, then the two caches on
 * its renderer, then the painter on top of them, and calls Begin once over a black frame. Tests
 * draw straight after that, so a pixel that nothing touched reads as black. The exact-size test
 * also drives the shared TextureCache by hand, since a texture becomes exact only after being
 * asked for on enough frames in a row.
 */
#include <gtest/gtest.h>

#include "RenderSample.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"

using namespace sip;
using sample::PixelAt;
using sample::Rgb;

namespace {

// A 400x400 headless screen drawn at scale 1: screen (x, y) is pixel (x, 399 - y).
class PainterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display = sample::HeadlessDisplay(400, 400);
        ASSERT_TRUE(display);
        textures = std::make_unique<TextureCache>(display->renderer());
        texts = std::make_unique<TextCache>(display->renderer());
        painter = std::make_unique<Painter>(display->renderer(), *textures, *texts);
        // Four quadrants of different colours tell which part of the picture shows: red top left,
        // green top right, blue bottom left, white bottom right.
        square =
            Sprite::FromSvg("square", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
            <rect width="50" height="50" fill="#f00"/><rect x="50" width="50" height="50" fill="#0f0"/>
            <rect y="50" width="50" height="50" fill="#00f"/><rect x="50" y="50" width="50" height="50" fill="#fff"/></svg>)");
        SDL_SetRenderDrawColor(display->renderer(), 0, 0, 0, 255);
        SDL_RenderClear(display->renderer());
        painter->Begin(display->letterbox(), display->screenSize());
    }
    // Reverse order of SetUp: the painter refers to both caches, and the caches were built on the
    // display's renderer, so the display has to go last.
    void TearDown() override {
        painter.reset();
        texts.reset();
        textures.reset();
        display.reset();
    }
    // Screen coordinates, origin bottom-left.
    Rgb At(int x, int y) {
        // Starts at zero, so a failed read looks like black. The row is flipped because SDL counts
        // rows from the top: y = 0 reads row 399.
        uint32_t p = 0;
        SDL_Rect r{x, 399 - y, 1, 1};
        SDL_RenderReadPixels(display->renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    }

    std::unique_ptr<Display> display;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<Painter> painter;
    std::shared_ptr<const Sprite> square;
};

TEST_F(PainterTest, RectanglesUseBottomLeftScreenPixelsAndRespectTheClip) {
    // Covers x 10 to 39 and y 20 to 59, so (38, 58) is just inside and (11, 62) just above.
    painter->FillRect({10, 20, 30, 40}, {1, 0, 0, 1});
    EXPECT_TRUE(At(11, 21).Near({255, 0, 0}, 0));
    EXPECT_TRUE(At(38, 58).Near({255, 0, 0}, 0));
    EXPECT_TRUE(At(11, 62).Near({0, 0, 0}, 0));
    // Half of the red below plus half of the new blue gives about (127, 0, 128); the tolerance of
    // 2 allows for rounding.
    painter->FillRect({10, 20, 30, 40}, {0, 0, 1, 0.5f});  // blends over
    EXPECT_TRUE(At(20, 30).Near({127, 0, 128}, 2)) << At(20, 30);

    painter->PushClip({100, 100, 50, 50});
    painter->PushClip({200, 200, 50, 50});  // no overlap with the outer clip: nothing at all
    painter->FillRect({0, 0, 400, 400}, {0, 1, 0, 1});
    EXPECT_TRUE(At(120, 120).Near({0, 0, 0}, 0));
    EXPECT_TRUE(At(220, 220).Near({0, 0, 0}, 0));
    painter->PopClip();
    // With the inner clip gone the outer one applies again, x and y from 100 up to 150: (120, 120)
    // turns green while (160, 120) stays black.
    painter->FillRect({0, 0, 400, 400}, {0, 1, 0, 1});
    EXPECT_TRUE(At(120, 120).Near({0, 255, 0}, 0));
    EXPECT_TRUE(At(160, 120).Near({0, 0, 0}, 0));
    painter->PopClip();
    painter->PopClip();  // one too many: harmless
    painter->FillRect({300, 300, 10, 10}, {1, 1, 1, 1});
    EXPECT_TRUE(At(305, 305).Near({255, 255, 255}, 0));
}

TEST_F(PainterTest, RoundedRectsAndCirclesHaveRoundSoftCorners) {
    // The lower left corner's arc is centred on (140, 140). Pixel (102, 102) is about 54 from
    // there, beyond the radius of 40, so it must stay black.
    painter->FillRoundedRect({100, 100, 200, 100}, 40, {1, 1, 1, 1});
    EXPECT_TRUE(At(200, 150).Near({255, 255, 255}, 0));
    EXPECT_TRUE(At(102, 150).Near({255, 255, 255}, 2));               // straight edge
    EXPECT_TRUE(At(102, 102).Near({0, 0, 0}, 0));                     // cut corner
    // 40 * 0.7071 is about 28.3, which puts the sample at (111, 111), where the arc crosses the
    // pixel. Soft edges leave it partly covered, hence a grey between 30 and 230 instead of full
    // black or white.
    Rgb edge = At(int(140 - 40 * 0.7071f), int(140 - 40 * 0.7071f));  // on the corner's arc
    EXPECT_GT(edge.r, 30) << edge;
    EXPECT_LT(edge.r, 230) << edge;
    painter->FillCircle({50, 300}, 30, {0, 1, 0, 1});
    EXPECT_TRUE(At(50, 300).Near({0, 255, 0}, 0));
    // 27 to the right is within the radius of 30, but 22 across and 22 up is about 31 from the
    // centre, just outside.
    EXPECT_TRUE(At(50 + 27, 300).Near({0, 255, 0}, 2));
    EXPECT_TRUE(At(50 + 22, 300 + 22).Near({0, 0, 0}, 0));
}

TEST_F(PainterTest, SpritesFillHorizontallyAndRadially) {
    SpriteQuad q;
    // Twice the size of the SVG, so a quadrant of the picture is 100 pixels wide and half the fill
    // shows x 0 to 99. The samples sit in the middle of quadrants, away from blended borders.
    q.rect = {0, 0, 200, 200};
    q.fill = FillMethod::Horizontal;
    q.fillAmount = 0.5f;
    painter->DrawSprite(*square, q);
    EXPECT_TRUE(At(50, 150).Near({255, 0, 0}, 2));  // left half shows
    EXPECT_TRUE(At(50, 50).Near({0, 0, 255}, 2));
    EXPECT_TRUE(At(150, 150).Near({0, 0, 0}, 0));

    // A quarter, clockwise from the top: the top-right quadrant.
    q.rect = {200, 200, 200, 200};
    q.fill = FillMethod::Radial360;
    q.fillOrigin = 2;
    q.fillAmount = 0.25f;
    painter->DrawSprite(*square, q);
    EXPECT_TRUE(At(350, 350).Near({0, 255, 0}, 2)) << At(350, 350);
    EXPECT_TRUE(At(250, 350).Near({0, 0, 0}, 0));
    EXPECT_TRUE(At(350, 250).Near({0, 0, 0}, 0));
    // Three quarters counter-clockwise from the right: everything but the bottom-right.
    q.rect = {200, 0, 200, 200};
    // The quad still carries the radial fill from above. Origin 1 starts at the right, and going
    // counter-clockwise three quarters takes in green, red and blue, leaving the white quadrant
    // out.
    q.fillOrigin = 1;
    q.fillClockwise = false;
    q.fillAmount = 0.75f;
    painter->DrawSprite(*square, q);
    EXPECT_TRUE(At(250, 150).Near({255, 0, 0}, 2)) << At(250, 150);
    EXPECT_TRUE(At(250, 50).Near({0, 0, 255}, 2));
    EXPECT_TRUE(At(350, 150).Near({0, 255, 0}, 2));
    EXPECT_TRUE(At(350, 50).Near({0, 0, 0}, 0));
}

TEST_F(PainterTest, TextIsMeasuredAndDrawnInItsBox) {
    TextStyle style;
    style.size = 40;
    style.color = {1, 1, 0, 1};
    glm::vec2 shortSize = painter->MeasureText("Sip", style);
    glm::vec2 longSize = painter->MeasureText("Sip Studio", style);
    EXPECT_GT(shortSize.x, 20.0f);
    EXPECT_GT(longSize.x, shortSize.x);
    EXPECT_NEAR(shortSize.y, 47.0f, 8.0f);
    // The third argument limits the line width to 150. The text must break to fit, so its height
    // has to exceed one line by at least half.
    glm::vec2 wrapped = painter->MeasureText("Sip Studio Sip Studio", style, 150);
    EXPECT_LE(wrapped.x, 150.0f);
    EXPECT_GT(wrapped.y, shortSize.y * 1.5f);
    EXPECT_EQ(painter->MeasureText("", style), glm::vec2(0));

    Rect box{0, 300, 400, 100};
    painter->DrawText("Sip Studio", box, style);
    int lit = 0, litOutside = 0;
    // Every second pixel in both directions is enough to find glyph strokes and saves three
    // quarters of the single-pixel reads.
    for (int y = 0; y < 400; y += 2)
        for (int x = 0; x < 400; x += 2) {
            Rgb c = At(x, y);
            // Yellow on black, so strong red and green with little blue marks a mostly covered
            // glyph pixel; faint soft edges are not counted.
            if (c.r > 128 && c.g > 128 && c.b < 64) (box.Contains({float(x), float(y)}) ? lit : litOutside)++;
        }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(litOutside, 0);
    // Centred: nothing near the box's left and right ends.
    EXPECT_TRUE(At(2, 350).Near({0, 0, 0}, 0));
    EXPECT_TRUE(At(397, 350).Near({0, 0, 0}, 0));

    // A font that does not exist: nothing drawn, no crash.
    style.font = "/no/such/font.ttf";
    EXPECT_EQ(painter->MeasureText("Sip", style), glm::vec2(0));
}

}  // namespace

// A picture at its exact size is drawn only where it can show, its transparent margin left out:
// the one small block of a mostly empty picture must land where the whole picture would put it,
// however the picture is flipped, filled or turned.
TEST_F(PainterTest, ExactPicturesLeaveOutTheirMarginWithoutMovingWhatShows) {
    // Transparent but for a red block 20 wide and 10 high, 10 from the left and 10 from the top.
    auto corner =
        Sprite::FromSvg("corner", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <rect x="10" y="10" width="20" height="10" fill="#f00"/></svg>)");
    // As large as the SVG itself, so one picture pixel is one screen pixel and the expected blocks
    // can be worked out in whole numbers.
    SpriteQuad steady;
    steady.rect = {100, 100, 100, 100};
    // Asks for the same size on kSteadyFrames frames in a row, each closed by EndFrame, so that
    // the check below gets an exact texture. Without this the cases would not exercise the margin
    // cut.
    for (int i = 0; i < TextureCache::kSteadyFrames; ++i) {
        painter->TextureFor(*corner, steady);
        textures->EndFrame();
    }
    ASSERT_TRUE(painter->TextureFor(*corner, steady).exact);

    struct Case {
        const char* what;
        bool flipX, flipY;
        float rotation;
        FillMethod fill;
        float amount;
        int origin;
        // A zero width and height means that no red may appear anywhere.
        SDL_Rect red;  // where the block lands, screen pixels: x, y (bottom), width, height
    };
    // Unflipped, the block spans x 110 to 130, and its top is 10 below 200, so y runs from 180 to
    // 190. Flipping mirrors it inside the rect, giving x 170 or y 110. The fill then cuts in
    // screen space, after the flip: the left quarter shows x 100 to 125, leaving 15 of the block's
    // 20 columns, but misses the flipped block entirely. Vertical origin 1 keeps the top 15 rows
    // and origin 0 the bottom 15, so 5 rows of the block remain.
    const Case cases[] = {
        {"plain", false, false, 0, FillMethod::None, 1, 0, {110, 180, 20, 10}},
        {"flipped across", true, false, 0, FillMethod::None, 1, 0, {170, 180, 20, 10}},
        {"flipped upside down", false, true, 0, FillMethod::None, 1, 0, {110, 110, 20, 10}},
        {"flipped both ways", true, true, 0, FillMethod::None, 1, 0, {170, 110, 20, 10}},
        {"turned half round", false, false, 180, FillMethod::None, 1, 0, {170, 110, 20, 10}},
        {"left quarter shown", false, false, 0, FillMethod::Horizontal, 0.25f, 0, {110, 180, 15, 10}},
        {"left quarter, flipped", true, false, 0, FillMethod::Horizontal, 0.25f, 0, {0, 0, 0, 0}},
        {"top 15 shown", false, false, 0, FillMethod::Vertical, 0.15f, 1, {110, 185, 20, 5}},
        {"top 15, flipped upside down", false, true, 0, FillMethod::Vertical, 0.15f, 1, {0, 0, 0, 0}},
        {"bottom 15, flipped upside down", false, true, 0, FillMethod::Vertical, 0.15f, 0, {110, 110, 20, 5}},
    };
    std::vector<uint32_t> pixels(400 * 400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wipes the previous case's block, which would otherwise count as wrong pixels.
        SDL_SetRenderDrawColor(display->renderer(), 0, 0, 0, 255);
        SDL_RenderClear(display->renderer());
        SpriteQuad q = steady;
        q.flipX = c.flipX;
        q.flipY = c.flipY;
        q.rotation = c.rotation;
        q.fill = c.fill;
        q.fillAmount = c.amount;
        q.fillOrigin = c.origin;
        painter->DrawSprite(*corner, q);
        // Reads the whole frame in one call, as every one of its 160000 pixels is checked; the
        // last argument is the row length in bytes.
        ASSERT_EQ(SDL_RenderReadPixels(display->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       400 * 4),
                  0);
        // Every pixel red inside the block and black outside it (a turned copy may soften its edge).
        const int soft = c.rotation != 0.0f ? 1 : 0;
        int wrong = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) {
                const int sx = x, sy = 399 - y;
                const bool in =
                    sx >= c.red.x && sx < c.red.x + c.red.w && sy >= c.red.y && sy < c.red.y + c.red.h;
                // A ring one pixel wide around the block, used only for the turned case. Its
                // pixels are not judged, while those inside the block must still be pure red.
                const bool edge = soft && sx >= c.red.x - soft && sx < c.red.x + c.red.w + soft &&
                                  sy >= c.red.y - soft && sy < c.red.y + c.red.h + soft && !in;
                // Drops the alpha byte so that only the colour is compared.
                const uint32_t p = pixels[size_t(y) * 400 + size_t(x)] & 0xFFFFFFu;
                if (!edge && p != (in ? 0xFF0000u : 0u)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}
