#include <emscripten/emscripten.h>

#include "engine/core/Clock.h"

namespace sip {

// In the browser the page's animation frames pace the game: a frame never waits for its end, it
// returns to the browser.
RealClock::RealClock() = default;

double RealClock::Now() const {
    return emscripten_get_now() / 1000.0;
}

double RealClock::NextFrameSeconds() {
    double now = Now();
    double dt = last_ < 0.0 ? 1.0 / 60.0 : now - last_;
    last_ = now;
    return dt;
}

void RealClock::WaitForFrameEnd(double, double) {}

}  // namespace sip
