#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/DeferScope.h"
#include "engine/core/Object.h"

namespace sip {

// A list of listeners called in the order they were added: a button's clicks, a bus topic, an SDK
// notification, a timer's ticks. Every listener is a subscription that a Connection refers to; it
// ends when disconnected, when the signal is destroyed, or when its owner (if given) is destroyed.
//
// Delivery rules, whatever the listeners do while they run:
// - a listener added during a call is first called by the next call;
// - a listener disconnected during a call (or whose owner dies) is not called again, even by this
//   call;
// - a listener may destroy the signal itself (or the object holding it) at once: the call ends
//   there; Destroy and scene loads asked for during a call are carried out after it.
// A copy starts without listeners (a copied widget's components add their own); a move takes them.
//
//   ScopedConnection clicks = button->onClick.AddListener([this] { Open(); }, this);
template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }
    Signal(Signal&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            End();
            state_ = std::exchange(other.state_, nullptr);
        }
        return *this;
    }
    ~Signal() { End(); }

    // Adds `listener` after the others. With an `owner` the subscription cannot outlive it.
    Connection AddListener(Listener listener, const Object* owner = nullptr) {
        if (!state_) state_ = std::make_shared<State>();
        State& s = *state_;
        if (s.delivering == 0) s.Compact();
        auto slot = std::make_shared<Slot>();
        slot->listener = std::move(listener);
        if (owner) {
            slot->bound = true;
            slot->owner = owner->id();
        }
        s.slots.push_back(slot);
        return Connection(slot);
    }
    // Ends every subscription.
    void RemoveAllListeners() {
        if (!state_) return;
        for (auto& slot : state_->slots) slot->connected = false;
        if (state_->delivering == 0) state_->slots.clear();
    }
    int listenerCount() const {
        int n = 0;
        if (state_)
            for (auto& slot : state_->slots) n += slot->Live() ? 1 : 0;
        return n;
    }

    // Calls every live listener with `args`, synchronously. An exception from a listener ends the
    // call and reaches the caller.
    void Invoke(Args... args) const {
        if (!state_) return;
        // Destroys and scene loads asked for by a listener wait for the last one to return.
        DeferScope defer;
        // Only `keep` is touched from here on: a listener may destroy this signal.
        std::shared_ptr<State> keep = state_;
        Delivering guard(*keep);
        const size_t n = keep->slots.size();
        for (size_t i = 0; i < n && !keep->ended; ++i) {
            std::shared_ptr<Slot> slot = keep->slots[i];
            if (slot->Live()) slot->listener(args...);
        }
    }

  private:
    struct Slot : detail::ConnectionSlot {
        Listener listener;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        int delivering = 0;
        bool ended = false;
        void Compact() {
            std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->Live(); });
        }
    };
    // Slots are only dropped between calls, so indices stay valid while one runs.
    struct Delivering {
        explicit Delivering(State& s) : state(s) { ++state.delivering; }
        ~Delivering() {
            if (--state.delivering == 0 && !state.ended) state.Compact();
        }
        State& state;
    };
    void End() {
        if (!state_) return;
        state_->ended = true;
        for (auto& slot : state_->slots) slot->connected = false;
        state_.reset();
    }

    std::shared_ptr<State> state_;
};

}  // namespace sip
