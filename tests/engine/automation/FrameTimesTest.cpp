/*
 * Measures real frames and checks them in two places: the list of frame times in the state dump,
 * and the on-screen counter switched by a key. Overlays do the work of the test, one sleeping to
 * make a frame slow and one painting the screen white so that the counter's box stands out in a
 * captured pixel.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/automation/FrameTimes.h"
#include "engine/automation/StateDump.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSample.h"
#include "engine/render/RenderSystem.h"

using namespace sip;

namespace {

TEST(FrameTimesTest, DumpHoldsTheLastFramesAndTheKeyTogglesTheCounter) {
    auto display = sample::HeadlessDisplay();
    ASSERT_TRUE(display);
    HeadlessHarness h;
    auto& times = h.engine().AddSystem<FrameTimes>();
    auto& render = h.engine().AddSystem<RenderSystem>(*display);
    h.Boot("Times", [](Scene&) {});
    EXPECT_TRUE(StateDump::Build()["frameTimes"].is_array());

    // A slow frame shows with its real length, newest last.
    h.Step(3);
    auto slow =
        render.AddOverlay(0, [](Painter&) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    // The sleep only counts if the frame is really drawn, since the overlay runs as part of
    // drawing.
    render.SetDrawEveryFrame(true);
    h.Step();
    slow.Disconnect();
    std::vector<double> ms = StateDump::Build()["frameTimes"].get<std::vector<double>>();
    ASSERT_GE(ms.size(), 4u);
    // One millisecond under the 20 of the sleep, as slack for timing and rounding.
    EXPECT_GE(ms.back(), 19.0);
    for (double m : ms) EXPECT_GE(m, 0.0);
    // Only the last second of frames is kept.
    h.Step(FrameTimes::kKept + 10);
    // Ten frames more than the limit have run, so the list must have dropped its oldest entries.
    EXPECT_EQ(StateDump::Build()["frameTimes"].size(), size_t(FrameTimes::kKept));
    EXPECT_LT(StateDump::Build()["frameTimes"].back().get<double>(), 19.0);

    // The key shows the counter over the frame (a dark box at the top left) and hides it again.
    auto topLeft = [&] {
        SDL_Surface* s = render.CaptureSurface(1);
        sample::Rgb c = sample::PixelAt(s, 40, 40);
        SDL_FreeSurface(s);
        return c;
    };
    auto light = render.AddOverlay(0, [](Painter& p) { p.FillRect({0, 0, 1080, 1920}, Color::White()); });
    // The reference pixel, taken over white while the counter is still hidden.
    const sample::Rgb plain = topLeft();
    // The first key press must show the counter and the second hide it; the release in between
    // makes the second a new press.
    for (bool shown : {true, false}) {
        h.input().KeyDown(FrameTimes::kToggleKey);
        h.Step();
        h.input().KeyUp(FrameTimes::kToggleKey);
        h.Step(2);
        EXPECT_EQ(times.counterShown(), shown);
        EXPECT_EQ(!topLeft().Near(plain, 10), shown) << topLeft();
        if (shown) {
            EXPECT_NE(times.counterText().find(" ms"), std::string::npos) << times.counterText();
        }
    }
}

}  // namespace
