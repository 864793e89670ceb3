/*
 * Keeps delayed calls in a flat list that Run scans by index. Cancelling only marks an entry, so
 * an operation may cancel or schedule calls while Run is in progress; marked entries are erased
 * after the scan.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace sip {

void DelayedCalls::Schedule(Component& owner, const std::string& operation, double at, double repeat) {
    entries_.push_back(Entry{&owner, operation, at, repeat});
}

void DelayedCalls::Cancel(const Component& owner, const std::string* operation) {
    for (auto& e : entries_)
        if (e.owner.id() == owner.id() && (!operation || e.operation == *operation)) e.cancelled = true;
}

bool DelayedCalls::IsPending(const Component& owner, const std::string& operation) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.cancelled && e.owner.id() == owner.id() && e.operation == operation;
    });
}

void DelayedCalls::Run(double now) {
    // The count is fixed here, so entries appended by the calls below wait for the next run.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].cancelled || now + 1e-9 < entries_[i].at) continue;
        Component* c = entries_[i].owner.get();
        if (!c) {
            entries_[i].cancelled = true;
            continue;
        }
        std::string op = entries_[i].operation;
        // Settled before the call, so a cancel from inside the operation sticks. One call per run:
        // due at 2.0 with repeat 0.5, a run at 2.6 calls once and leaves 2.5 for the next run.
        if (entries_[i].repeat > 0.0)
            entries_[i].at += entries_[i].repeat;
        else
            entries_[i].cancelled = true;
        c->CallOperation(op);  // may schedule more calls: never hold a reference across it
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace sip
