#include <thread>

#include "engine/core/Clock.h"

namespace sip {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double RealClock::NextFrameSeconds() {
    double now = Now();
    double dt = last_ < 0.0 ? 1.0 / 60.0 : now - last_;
    last_ = now;
    return dt;
}

void RealClock::WaitForFrameEnd(double frameStart, double targetSeconds) {
    if (targetSeconds <= 0.0) return;
    double end = frameStart + targetSeconds;
    // Sleep most of the gap, then spin briefly: sleeps overshoot by up to a millisecond.
    for (double left = end - Now(); left > 0.0; left = end - Now()) {
        if (left > 0.002)
            std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.0015));
        else
            std::this_thread::yield();
    }
}

}  // namespace sip
