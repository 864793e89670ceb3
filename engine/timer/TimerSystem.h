#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/timer/Subscription.h"

namespace sip {

// Delivers the ticks of every timer subscription on the main thread, once per frame after the
// components' Update. Timers count real (unscaled) time, so they keep ticking while the time scale is
// 0. Add it with engine.AddSystem<TimerSystem>(); game code uses Timers and Stream.
class TimerSystem final : public EngineSystem {
  public:
    using Deliver = std::function<void(int64_t tick)>;

    static TimerSystem* Current();

    // First tick `period` seconds from now; with `repeat` one every `period` after that. A frame that
    // comes late delivers one tick and skips the ones it missed, keeping the rhythm. `owner` (may be
    // empty) ends the subscription when it is destroyed.
    Subscription Add(double period, bool repeat, Deliver deliver, ObjectId owner);
    void Cancel(uint64_t id);
    bool IsActive(uint64_t id) const;
    int activeCount() const;

    void Update() override;

  private:
    struct Entry {
        uint64_t id = 0;
        double period = 0.0;
        double due = 0.0;
        bool repeat = false;
        bool bound = false;
        ObjectId owner;
        int64_t ticks = 0;
        bool cancelled = false;
        Deliver deliver;
    };
    Entry* Find(uint64_t id) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    bool updating_ = false;
};

}  // namespace sip
