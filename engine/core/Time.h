#pragma once
#include <cstdint>

namespace sip {

// The engine's clocks as game code reads them: game time (scaled by timeScale), real time, and the
// fixed physics step. Values belong to the current Engine and change once per frame.
class Time {
  public:
    static double time();                  // game seconds since start (scaled)
    static float deltaTime();              // game seconds of this frame (scaled, bounded)
    static double unscaledTime();          // real seconds since start, sampled at frame start
    static float unscaledDeltaTime();      // real seconds of this frame
    static double realtimeSinceStartup();  // same as unscaledTime on the simulated clock
    static float fixedDeltaTime();         // 0.02 by default
    static void SetFixedDeltaTime(float seconds);
    static double fixedTime();  // game time of the last fixed step
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();  // bound on a frame's game delta (1/3 s by default)
    static void SetMaximumDeltaTime(float seconds);
    static int maxFixedStepsPerFrame();  // bound on fixed steps in one frame (8 by default)
    static void SetMaxFixedStepsPerFrame(int steps);
    static uint64_t frameCount();
    static int targetFrameRate();  // -1: as fast as possible
    static void SetTargetFrameRate(int fps);
    static bool inFixedStep();  // true while FixedUpdate and physics run
};

struct TimeState {
    double time = 0.0;
    float deltaTime = 0.0f;
    double unscaledTime = 0.0;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    uint64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

}  // namespace sip
