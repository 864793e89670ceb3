#include "engine/timer/TimerSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace sip {
namespace {
// Frame times are floats; a tick due within a microsecond is delivered now.
constexpr double kSlack = 1e-6;
}  // namespace

TimerSystem* TimerSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<TimerSystem>() : nullptr;
}

Connection TimerSystem::Add(double period, bool repeat, Deliver deliver, const Object* owner) {
    auto e = std::make_unique<Entry>();
    e->period = std::max(0.0, period);
    e->due = Time::unscaledTime() + e->period;
    e->repeat = repeat;
    Connection c = e->tick.AddListener(std::move(deliver), owner);
    entries_.push_back(std::move(e));
    return c;
}

int TimerSystem::activeCount() const {
    int n = 0;
    for (auto& e : entries_) n += e->tick.listenerCount() > 0 ? 1 : 0;
    return n;
}

void TimerSystem::Update() {
    double now = Time::unscaledTime();
    // Timers started by a tick wait for the next frame; ended ones are dropped after the pass.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (now + kSlack < e->due || e->tick.listenerCount() == 0) continue;
        int64_t tick = e->ticks++;
        if (e->repeat) {
            do e->due += e->period;
            while (e->period > 0.0 && e->due <= now + kSlack);
            e->tick.Invoke(tick);
        } else {
            // Its connection reads as ended once the one tick is delivered.
            Signal<int64_t> last = std::move(e->tick);
            last.Invoke(tick);
        }
    }
    std::erase_if(entries_, [](auto& x) { return x->tick.listenerCount() == 0; });
}

}  // namespace sip
