/*
 * Builds streams that pass the tick number through unchanged; no timer starts until one is
 * subscribed to, which Once does at once.
 */
#include "engine/timer/Timers.h"

namespace sip {

Stream<int64_t> Timers::Interval(double seconds) {
    return Stream<int64_t>(seconds, true, [](int64_t tick) { return tick; });
}

Stream<int64_t> Timers::After(double seconds) {
    return Stream<int64_t>(seconds, false, [](int64_t tick) { return tick; });
}

Connection Timers::Once(double seconds, std::function<void()> action, const Object* owner) {
    return After(seconds).Subscribe([action](int64_t) { action(); }, owner);
}

}  // namespace sip
