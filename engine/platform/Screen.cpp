/*
 * Holds the screen's size, density and edge insets per engine and derives the safe area and
 * orientation from them on each read. Nothing derived is stored, so a change shows at the next
 * call.
 */
#include "engine/platform/Screen.h"

#include "engine/core/PerRun.h"

namespace sip {
namespace {
struct ScreenState {
    int width = 1080, height = 1920;
    float dpi = 160.0f;
    int left = 0, right = 0, top = 0, bottom = 0;
};
// Reads work before any engine exists (the default phone screen); changes need one.
const ScreenState& S() {
    return PerRunOrDefaults<ScreenState>();
}
ScreenState& Writable() {
    return PerRun<ScreenState>();
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}
glm::vec4 Screen::safeArea() {
    auto& s = S();
    // With a 1080 by 1920 screen, a top inset of 100 and a bottom inset of 50, this gives 0, 50,
    // 1080, 1770.
    return {float(s.left), float(s.bottom), float(s.width - s.left - s.right),
            float(s.height - s.top - s.bottom)};
}
ScreenOrientation Screen::orientation() {
    // A square screen counts as portrait.
    return S().width > S().height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}
// The insets stay as they were, so after a resize they apply to the new size.
void Screen::Set(int width, int height, float dpi) {
    auto& s = Writable();
    s.width = width;
    s.height = height;
    s.dpi = dpi;
}
void Screen::SetInsets(int left, int right, int top, int bottom) {
    auto& s = Writable();
    s.left = left;
    s.right = right;
    s.top = top;
    s.bottom = bottom;
}

}  // namespace sip
