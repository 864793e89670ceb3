#include "engine/timer/TimerSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace sip {
namespace {
// Unique across engines, so a subscription kept from an earlier run never matches a later one.
uint64_t g_nextSubscriptionId = 1;
// Frame times are floats; a tick due within a microsecond is delivered now.
constexpr double kSlack = 1e-6;
}  // namespace

TimerSystem* TimerSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<TimerSystem>() : nullptr;
}

Subscription TimerSystem::Add(double period, bool repeat, Deliver deliver, ObjectId owner) {
    auto e = std::make_unique<Entry>();
    e->id = g_nextSubscriptionId++;
    e->period = std::max(0.0, period);
    e->due = Time::unscaledTime() + e->period;
    e->repeat = repeat;
    e->bound = static_cast<bool>(owner);
    e->owner = owner;
    e->deliver = std::move(deliver);
    Subscription s(e->id);
    entries_.push_back(std::move(e));
    return s;
}

TimerSystem::Entry* TimerSystem::Find(uint64_t id) const {
    for (auto& e : entries_)
        if (e->id == id && !e->cancelled) return e.get();
    return nullptr;
}

void TimerSystem::Cancel(uint64_t id) {
    Entry* e = Find(id);
    if (!e) return;
    e->cancelled = true;
    if (!updating_) std::erase_if(entries_, [](auto& x) { return x->cancelled; });
}

bool TimerSystem::IsActive(uint64_t id) const {
    Entry* e = Find(id);
    return e && (!e->bound || Object::Resolve(e->owner));
}

int TimerSystem::activeCount() const {
    int n = 0;
    for (auto& e : entries_) n += IsActive(e->id) ? 1 : 0;
    return n;
}

void TimerSystem::Update() {
    updating_ = true;
    double now = Time::unscaledTime();
    // Subscriptions made by a tick start with the next frame.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->cancelled) continue;
        if (e->bound && !Object::Resolve(e->owner)) {
            e->cancelled = true;
            continue;
        }
        if (now + kSlack < e->due) continue;
        int64_t tick = e->ticks++;
        if (e->repeat) {
            do e->due += e->period;
            while (e->period > 0.0 && e->due <= now + kSlack);
        } else {
            e->cancelled = true;
        }
        // The callback may cancel this or any subscription, or add new ones; keep a copy alive.
        Deliver deliver = e->deliver;
        deliver(tick);
    }
    updating_ = false;
    std::erase_if(entries_, [](auto& x) { return x->cancelled; });
}

// ---- Subscription -----------------------------------------------------------------------------

bool Subscription::IsActive() const {
    TimerSystem* t = TimerSystem::Current();
    return t && id_ && t->IsActive(id_);
}

void Subscription::Cancel() {
    if (TimerSystem* t = TimerSystem::Current(); t && id_) t->Cancel(id_);
}

}  // namespace sip
