#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

using namespace sip;

TEST(LetterboxTest, FitsKeepingTheScreenAspect) {
    struct Case {
        glm::ivec2 output, screen;
        float x, y, w, h, scale;
    } cases[] = {
        {{540, 960}, {1080, 1920}, 0, 0, 540, 960, 0.5f},      // exact 9:16
        {{1000, 960}, {1080, 1920}, 230, 0, 540, 960, 0.5f},   // wide window: bars left and right
        {{540, 1200}, {1080, 1920}, 0, 120, 540, 960, 0.5f},   // tall window: bars top and bottom
        {{2160, 3840}, {1080, 1920}, 0, 0, 2160, 3840, 2.0f},  // high DPI
    };
    for (const Case& c : cases) {
        Letterbox box = Letterbox::Fit(c.output, c.screen);
        EXPECT_FLOAT_EQ(box.x, c.x);
        EXPECT_FLOAT_EQ(box.y, c.y);
        EXPECT_FLOAT_EQ(box.w, c.w);
        EXPECT_FLOAT_EQ(box.h, c.h);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
    }
}

TEST(DisplayTest, HeadlessTargetMatchesTheScreenAndMapsCoordinates) {
    Engine engine;
    std::string error;
    DisplayOptions options;
    options.headless = true;
    options.screenWidth = 360;
    options.screenHeight = 640;
    auto display = Display::Open(options, error);
    ASSERT_TRUE(display) << error;
    EXPECT_EQ(display->outputSize(), glm::ivec2(360, 640));
    EXPECT_EQ(Screen::width(), 360);
    EXPECT_EQ(Screen::height(), 640);
    // Window origin is top-left, screen origin bottom-left.
    EXPECT_EQ(display->WindowToScreen({0, 0}), glm::vec2(0, 640));
    EXPECT_EQ(display->WindowToScreen({10, 600}), glm::vec2(10, 40));
    EXPECT_EQ(display->ScreenToWindow({10, 40}), glm::vec2(10, 600));

    uint32_t generation = display->rendererGeneration();
    display->SetScreenSize(1080, 1920);
    EXPECT_NE(display->rendererGeneration(), generation);
    EXPECT_EQ(display->outputSize(), glm::ivec2(1080, 1920));
    EXPECT_EQ(Screen::height(), 1920);
}

// The app opens its display before the engine exists: the engine's Screen learns the size when the
// renderer joins it, and a second engine starts from the display, not from the first one's Screen.
TEST(DisplayTest, AnEngineLearnsTheScreenOfADisplayOpenedBeforeIt) {
    std::string error;
    DisplayOptions options;
    options.headless = true;
    options.screenWidth = 360;
    options.screenHeight = 640;
    auto display = Display::Open(options, error);
    ASSERT_TRUE(display) << error;
    for (int run = 0; run < 2; ++run) {
        Engine engine;
        EXPECT_EQ(Screen::width(), 1080) << run;  // the default phone until a display reports
        engine.AddSystem<RenderSystem>(*display);
        EXPECT_EQ(Screen::width(), 360) << run;
        EXPECT_EQ(Screen::height(), 640) << run;
        EXPECT_EQ(Screen::safeArea().w, 640.0f) << run;  // the first run's insets are gone
        Screen::SetInsets(0, 0, 50, 0);
        EXPECT_EQ(Screen::safeArea().w, 590.0f) << run;
    }
}

// ctest runs with SDL_VIDEODRIVER=dummy, which still makes windows (drawn by the software renderer).
TEST(DisplayTest, WindowLetterboxMapsMouseToScreenPixels) {
    std::string error;
    DisplayOptions options;
    options.windowWidth = 1000;
    options.windowHeight = 960;
    auto display = Display::Open(options, error);
    if (!display) GTEST_SKIP() << error;
    ASSERT_EQ(display->outputSize(), glm::ivec2(1000, 960));
    // 540x960 picture centred: bars of 230 points left and right, half a screen pixel per point.
    EXPECT_EQ(display->WindowToScreen({230, 0}), glm::vec2(0, 1920));
    EXPECT_EQ(display->WindowToScreen({770, 960}), glm::vec2(1080, 0));
    EXPECT_EQ(display->WindowToScreen({500, 480}), glm::vec2(540, 960));
    EXPECT_LT(display->WindowToScreen({100, 480}).x, 0.0f);  // in the bar: outside the screen
    EXPECT_EQ(display->ScreenToWindow({540, 960}), glm::vec2(500, 480));
    EXPECT_EQ(Screen::width(), 1080);
}
