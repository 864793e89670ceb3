#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Connection.h"
#include "engine/core/Object.h"
#include "engine/timer/TimerSystem.h"

namespace sip {

// A description of timed values: ticks of a timer, passed through mapping steps. Nothing runs until
// Subscribe; each subscription runs its own timer and its own mapping, on the main thread.
//   Stream<bool> online = Timers::Interval(1.0).Map([](int64_t) { return Reachable(); });
//   online.Subscribe([this](bool up) { Show(!up); }, this);
template <class T>
class Stream {
  public:
    using Mapping = std::function<T(int64_t)>;

    Stream() = default;
    Stream(double period, bool repeat, Mapping mapping)
        : period_(period), repeat_(repeat), mapping_(std::move(mapping)) {}

    // A stream of f(value) for every value of this one.
    template <class F>
    auto Map(F f) const -> Stream<std::invoke_result_t<F, T>> {
        using U = std::invoke_result_t<F, T>;
        Mapping inner = mapping_;
        return Stream<U>(period_, repeat_, [inner, f](int64_t tick) -> U { return f(inner(tick)); });
    }

    // Calls `onValue` with every value from now on, until the connection ends. With an `owner` the
    // subscription cannot outlive it: it ends when the owner is destroyed. Returns an empty
    // Connection without a TimerSystem or for an empty stream.
    Connection Subscribe(std::function<void(T)> onValue, const Object* owner = nullptr) const {
        TimerSystem* timers = TimerSystem::Current();
        if (!timers || !mapping_) return Connection();
        Mapping mapping = mapping_;
        return timers->Add(
            period_, repeat_, [mapping, onValue](int64_t tick) { onValue(mapping(tick)); }, owner);
    }

    double period() const { return period_; }
    bool repeats() const { return repeat_; }

  private:
    double period_ = 0.0;
    bool repeat_ = false;
    Mapping mapping_;
};

}  // namespace sip
