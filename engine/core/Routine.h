#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Coroutine.h"

namespace sip {

using RoutineId = uint64_t;

// What a suspended routine waits for. Owned by the scheduler, shared by a routine and the routines
// it awaits, so the innermost one is resumed.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Until, While, EndOfFrame, FixedStep };
    Kind kind = Kind::None;
    double until = 0.0;
    std::function<bool()> predicate;
    co::coroutine_handle<> leaf;
    uint64_t frameSet = 0;
    bool done = false;
    // Set when the routine suspended only to hand over to `leaf` (a routine it awaits starting, or
    // one it awaited ending): the scheduler resumes `leaf` at once. Handing over through the
    // scheduler instead of from one frame to the next needs no tail calls, which not every
    // WebAssembly engine has.
    bool handOver = false;
};

// A C++20 coroutine run by the engine on behalf of a component (Component::StartCoroutine).
// Inside one, `co_await Wait::GameSeconds(1.5f)` and friends suspend it; `co_await OtherRoutine()`
// runs another routine to its end first. Member functions returning Routine may use `this`: the
// routine never outlives its owner.
class Routine {
  public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineWait* wait = nullptr;
        co::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it inside the caller.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

// Waits a routine can co_await.
namespace Wait {

struct Awaiter {
    RoutineWait::Kind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Seconds of game time (scaled; stands still while the time scale is 0).
inline Awaiter GameSeconds(double s) {
    return {RoutineWait::Kind::GameSeconds, s, {}};
}
// Seconds of real time (ignores the time scale).
inline Awaiter RealSeconds(double s) {
    return {RoutineWait::Kind::RealSeconds, s, {}};
}
inline Awaiter NextFrame() {
    return {RoutineWait::Kind::NextFrame, 0.0, {}};
}
// After this frame is drawn.
inline Awaiter EndOfFrame() {
    return {RoutineWait::Kind::EndOfFrame, 0.0, {}};
}
inline Awaiter FixedStep() {
    return {RoutineWait::Kind::FixedStep, 0.0, {}};
}
// Tested once per frame, after Update.
inline Awaiter Until(std::function<bool()> condition) {
    return {RoutineWait::Kind::Until, 0.0, std::move(condition)};
}
inline Awaiter While(std::function<bool()> condition) {
    return {RoutineWait::Kind::While, 0.0, std::move(condition)};
}

}  // namespace Wait
}  // namespace sip
