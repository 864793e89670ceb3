/*
 * Holds posted work with its due time and a sequence number until Deliver takes out what is due
 * and runs it in order.
 */
#include "sdk/core/MainThreadQueue.h"

#include <algorithm>

namespace sdk {

void MainThreadQueue::Post(double dueSeconds, std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(Entry{dueSeconds, nextSeq_++, std::move(work)});
}

void MainThreadQueue::Deliver(double nowSeconds) {
    std::vector<Entry> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Moves the due entries to the back so they can be cut off in one piece; the small
        // tolerance absorbs rounding in the times.
        auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                           [&](const Entry& e) { return e.due > nowSeconds + 1e-9; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(entries_.end()));
        entries_.erase(split, entries_.end());
    }
    std::sort(due.begin(), due.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    // Runs after the lock is released, so work may call Post without deadlocking. Clear called
    // from here does not stop entries already taken out.
    for (auto& e : due) e.work();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

}  // namespace sdk
