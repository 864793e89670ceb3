#pragma once
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace sip {

namespace detail {
// One subscription's state, shared by the signal that calls it and the connections that refer to it.
struct ConnectionSlot {
    bool connected = true;
    bool bound = false;  // ends with `owner`
    ObjectId owner;
    bool Live() const { return connected && (!bound || Object::Resolve(owner)); }
};
}  // namespace detail

// Refers to one subscription of a Signal (or of something built on one: a timer, a bus topic).
// Copies refer to the same subscription. Letting a Connection go leaves the subscription running;
// hold a ScopedConnection to end it with its holder. Empty by default.
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::ConnectionSlot> slot) : slot_(std::move(slot)) {}

    // False once disconnected, once the signal is gone or once the owner is destroyed.
    bool Connected() const {
        std::shared_ptr<detail::ConnectionSlot> s = slot_.lock();
        return s && s->Live();
    }
    // Ends the subscription; harmless when it already ended.
    void Disconnect() {
        if (std::shared_ptr<detail::ConnectionSlot> s = slot_.lock()) s->connected = false;
        slot_.reset();
    }

  private:
    std::weak_ptr<detail::ConnectionSlot> slot_;
};

}  // namespace sip
