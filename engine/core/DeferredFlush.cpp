/*
 * Turns writes left unflushed into one delayed flush: the first poll that finds the store dirty
 * starts the wait, and later writes do not restart it.
 */
#include "engine/core/DeferredFlush.h"

#include <algorithm>

#include "engine/core/PreferenceStore.h"

namespace sip {

DeferredFlush::DeferredFlush(PreferenceStore& store, double delaySeconds)
    : store_(store), delay_(delaySeconds), wait_(delaySeconds) {}

bool DeferredFlush::Poll(double now) {
    if (!store_.dirty()) {
        // Flushed by someone else (a save, the pause) or nothing stored.
        pendingSince_.reset();
        return false;
    }
    if (!pendingSince_) pendingSince_ = now;
    if (now - *pendingSince_ < wait_) return false;
    if (store_.Flush()) {
        wait_ = delay_;
        pendingSince_.reset();
    } else {
        // With a delay of 5 seconds, repeated failures wait 10, 20, 40, then 60.
        wait_ = std::min(wait_ * 2.0, kMaxRetrySeconds);
        pendingSince_ = now;
    }
    return true;
}

}  // namespace sip
