/*
 * Gives game code static access to the TimeState of the current engine and keeps no state of its
 * own. Setters write straight into that state, two of them after raising values that are too low.
 * realtimeSinceStartup() asks the engine's clock directly instead.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace sip {
namespace {
TimeState& T() {
    return Engine::Get().time();
}
}  // namespace

double Time::time() {
    return T().time;
}
float Time::deltaTime() {
    // Code shared by frame updates and fixed steps can use this one call: by default it gets 0.02
    // inside a fixed step and the frame's own delta elsewhere.
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
double Time::unscaledTime() {
    return T().unscaledTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
double Time::realtimeSinceStartup() {
    return Engine::Get().clock().Now();
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    T().fixedDeltaTime = seconds;
}
double Time::fixedTime() {
    return T().fixedTime;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is stored as 0, so -0.5 becomes 0.
    T().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::maximumDeltaTime() {
    return T().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    T().maximumDeltaTime = seconds;
}
int Time::maxFixedStepsPerFrame() {
    return T().maxFixedStepsPerFrame;
}
void Time::SetMaxFixedStepsPerFrame(int steps) {
    // At least one step is allowed: 0 and -3 both become 1.
    T().maxFixedStepsPerFrame = steps < 1 ? 1 : steps;
}
uint64_t Time::frameCount() {
    return T().frameCount;
}
int Time::targetFrameRate() {
    return T().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    T().targetFrameRate = fps;
}
bool Time::inFixedStep() {
    return T().inFixedStep;
}

}  // namespace sip
