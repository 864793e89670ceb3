/*
 * Drives routines from their start to the destruction of their frames. Start takes over the
 * coroutine and runs it at once up to its first wait; the Run methods then resume, through
 * RunPhase, the entries whose wait is met. Stopping only marks entries, and Sweep destroys marked,
 * finished and ownerless ones once depth_ is back to 0.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace sip {

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->root = routine.Release();
    // Must be set before the first resume, because the awaiters write through this pointer.
    entry->root.promise().wait = &entry->wait;
    entry->wait.leaf = entry->root;
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    // Copied out now, since Sweep frees the entry if the routine has already ended.
    RoutineId id = e.id;
    Resume(e);
    Sweep();
    return id;
}

void RoutineScheduler::Resume(Entry& e) {
    e.running = true;
    ++depth_;
    e.wait.kind = RoutineWait::Kind::None;
    // Each pass runs one frame until it suspends. When A awaits B, the passes resume A, then B,
    // then A again once B ends, all within this call.
    do {
        e.wait.handOver = false;
        e.wait.leaf.resume();
    } while (e.wait.handOver);
    --depth_;
    e.running = false;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e && e->id == id) e->cancelled = true;
    Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e && e->owner.id() == owner.id()) e->cancelled = true;
    Sweep();
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_)
        if (e) e->cancelled = true;
    Sweep();
}

size_t RoutineScheduler::count() const {
    return std::count_if(entries_.begin(), entries_.end(),
                         [](const auto& e) { return e && !e->cancelled && !e->wait.done; });
}

void RoutineScheduler::Sweep() {
    // Frames are destroyed only when no routine is running, so a routine may stop itself.
    if (depth_ > 0) return;
    for (auto& e : entries_) {
        if (e && (e->cancelled || e->wait.done || !e->owner)) {
            // Copied because the reset frees the entry that holds it. Destroying the root frame
            // also destroys the Routine objects living in it, and with them the frames of awaited
            // routines.
            auto root = e->root;
            e.reset();
            root.destroy();
        }
    }
    entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
}

template <class Ready>
void RoutineScheduler::RunPhase(Ready ready) {
    // Routines started during the phase wait for the next one.
    ++depth_;  // conditions may stop routines too; nothing is erased until the sweep
    // Fixes the range to the entries present now; the loop uses indices because Start may grow the
    // vector while a routine runs.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (!e || e->cancelled || e->wait.done || e->running || !e->owner) continue;
        if (ready(e->wait)) Resume(*e);
    }
    --depth_;
    Sweep();
}

void RoutineScheduler::RunFrame() {
    uint64_t frame = Time::frameCount();
    double now = Time::time(), real = Time::realtimeSinceStartup();
    RunPhase([&](RoutineWait& w) {
        // A wait set in frame 10 is first tested in frame 11.
        if (w.frameSet >= frame) return false;
        switch (w.kind) {
            case RoutineWait::Kind::NextFrame:
                return true;
            case RoutineWait::Kind::GameSeconds:
                // The tolerance absorbs rounding: a wait until 2.0 is met at 1.9999999995.
                return now >= w.until - 1e-9;
            case RoutineWait::Kind::RealSeconds:
                return real >= w.until - 1e-9;
            case RoutineWait::Kind::Until:
                return w.predicate && w.predicate();
            case RoutineWait::Kind::While:
                // An empty predicate lets While go on, but never lets Until.
                return !w.predicate || !w.predicate();
            default:
                return false;
        }
    });
}

void RoutineScheduler::RunFixedStep() {
    RunPhase([](RoutineWait& w) { return w.kind == RoutineWait::Kind::FixedStep; });
}

void RoutineScheduler::RunEndOfFrame() {
    RunPhase([](RoutineWait& w) { return w.kind == RoutineWait::Kind::EndOfFrame; });
}

}  // namespace sip
