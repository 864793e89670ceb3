#pragma once
#include <chrono>

namespace sip {

// Source of frame durations. The window runs on the real clock; headless runs and tests on the
// simulated one, so every run of the same script is identical.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the previous call (the first call returns one nominal frame).
    virtual double NextFrameSeconds() = 0;
    // Real seconds since the clock started (simulated clocks count their own frames).
    virtual double Now() const = 0;
    // Blocks until the frame that started `frameStart` seconds after start has lasted
    // `targetSeconds`; a no-op for the simulated clock.
    virtual void WaitForFrameEnd(double frameStart, double targetSeconds) = 0;
};

class SimulatedClock final : public Clock {
  public:
    explicit SimulatedClock(double frameSeconds = 1.0 / 120.0) : frame_(frameSeconds) {}
    double NextFrameSeconds() override {
        now_ += frame_;
        return frame_;
    }
    double Now() const override { return now_; }
    void WaitForFrameEnd(double, double) override {}
    void SetFrameSeconds(double s) { frame_ = s; }

  private:
    double frame_;
    double now_ = 0.0;
};

class RealClock final : public Clock {
  public:
    RealClock();
    double NextFrameSeconds() override;
    double Now() const override;
    void WaitForFrameEnd(double frameStart, double targetSeconds) override;

  private:
    std::chrono::steady_clock::time_point start_;
    double last_ = -1.0;
};

}  // namespace sip
