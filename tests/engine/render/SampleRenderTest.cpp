// Writes the sample scene as PNGs into the build folder for a look by eye.
#include <gtest/gtest.h>

#include "RenderSample.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"

using namespace sip;

// The art root is set before Boot because BuildCupScene loads its sprites there. The display is
// declared before the harness and so outlives the render system that draws to it.
TEST(SampleRenderTest, CupSceneWritesPngs) {
    Sprite::SetArtRoot(sample::DataDir());
    auto display = sample::HeadlessDisplay();
    ASSERT_TRUE(display);
    HeadlessHarness h;
    auto& render = h.engine().AddSystem<RenderSystem>(*display);
    auto drops = sample::TwoColourPour(520, {0.96f, 0.45f, 0.55f, 1.0f}, {0.55f, 0.33f, 0.18f, 1.0f});
    render.SetLiquidSource([&] { return LiquidView(drops); });
    render.AddOverlay(0, [](Painter& p) {
        // Overlay coordinates start at the bottom-left of the screen: on a 1920 high display this
        // box covers pixel rows 150 to 270 from the top, centred on x = 540.
        p.FillRoundedRect({340, 1650, 400, 120}, 40, {0.2f, 0.6f, 0.9f, 1.0f});
        TextStyle style;
        style.size = 56;
        p.DrawText("Sip Studio", {340, 1650, 400, 120}, style);
        p.FillCircle({150, 150}, 60, {0, 0, 0, 0.4f});
    });
    h.Boot("Sample", sample::BuildCupScene);
    h.Step();
    std::string error;
    EXPECT_TRUE(render.Capture(std::string(SIP_TEST_BINARY_DIR) + "/render_sample.png", 1, &error)) << error;
    EXPECT_TRUE(render.Capture(std::string(SIP_TEST_BINARY_DIR) + "/render_sample_x2.png", 2, &error))
        << error;
    // The sprite library is shared by the whole process, so it is emptied for the tests that
    // follow.
    Sprite::ClearLibrary();
}
