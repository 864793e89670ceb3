#pragma once
#include <cstdint>
#include <functional>

#include "engine/timer/Stream.h"

namespace sip {

class Object;

// Timers in real time on the main thread (see TimerSystem).
class Timers {
  public:
    // Ticks 0, 1, 2, ... every `seconds`, the first one `seconds` after subscribing.
    static Stream<int64_t> Interval(double seconds);
    // One tick (0), `seconds` after subscribing.
    static Stream<int64_t> After(double seconds);
    // Runs `action` once after `seconds`; `owner` (optional) cancels it when destroyed first.
    static Connection Once(double seconds, std::function<void()> action, const Object* owner = nullptr);
};

}  // namespace sip
