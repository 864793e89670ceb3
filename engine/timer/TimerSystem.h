#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

namespace sip {

// Delivers the ticks of every timer subscription on the main thread, once per frame after the
// components' Update. Timers count real (unscaled) time, so they keep ticking while the time scale is
// 0. Add it with engine.AddSystem<TimerSystem>(); game code uses Timers and Stream.
class TimerSystem final : public EngineSystem {
  public:
    using Deliver = std::function<void(int64_t tick)>;

    static TimerSystem* Current();

    // First tick `period` seconds from now; with `repeat` one every `period` after that. A frame that
    // comes late delivers one tick and skips the ones it missed, keeping the rhythm. The timer runs
    // until the connection ends, `owner` (may be nullptr) is destroyed, or its one tick came.
    Connection Add(double period, bool repeat, Deliver deliver, const Object* owner);
    // Timers still running.
    int activeCount() const;

    void Update() override;

  private:
    struct Entry {
        double period = 0.0;
        double due = 0.0;
        bool repeat = false;
        int64_t ticks = 0;
        Signal<int64_t> tick;  // one listener; the timer ends with it
    };

    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace sip
