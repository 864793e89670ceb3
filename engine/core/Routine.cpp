/*
 * Links coroutine frames into a chain that shares one RoutineWait. Awaiting or finishing a routine
 * only names the next frame in leaf and sets handOver; the scheduler's resume loop does the
 * switch. The Wait awaiters record there what must happen before the leaf goes on.
 */
#include "engine/core/Routine.h"

#include <cstdio>
#include <exception>

#include "engine/core/Time.h"

namespace sip {

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // With a continuation the awaiting parent goes on next; without one this is the root, so the
    // whole chain is done.
    if (p.continuation) {
        p.wait->leaf = p.continuation;
        p.wait->handOver = true;
        return;
    }
    if (p.wait) p.wait->done = true;
}

void Routine::promise_type::unhandled_exception() {
    // Game code throws no exceptions for control flow; one escaping a routine is a bug.
    std::fputs("fatal: exception escaped a routine\n", stderr);
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle parent) noexcept {
    auto& child = handle_.promise();
    child.wait = parent.promise().wait;
    child.continuation = parent;
    child.wait->leaf = handle_;
    child.wait->handOver = true;
}

void Wait::Awaiter::await_suspend(Routine::Handle h) {
    RoutineWait* w = h.promise().wait;
    w->kind = kind;
    w->leaf = h;
    // RunFrame skips a wait set in the current frame, so even GameSeconds(0) lasts until a later
    // frame.
    w->frameSet = Time::frameCount();
    w->predicate = std::move(predicate);
    if (kind == RoutineWait::Kind::GameSeconds) w->until = Time::time() + seconds;
    if (kind == RoutineWait::Kind::RealSeconds) w->until = Time::realtimeSinceStartup() + seconds;
}

}  // namespace sip
