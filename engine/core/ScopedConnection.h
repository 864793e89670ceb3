#pragma once
#include <utility>

#include "engine/core/Connection.h"

namespace sip {

// A Connection that ends its subscription when it is destroyed or given another one, so a
// component that keeps it as a field is unsubscribed when it dies. A copy starts empty (a copied
// component subscribes again from its own Awake); a move takes the subscription along.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : connection_(std::move(connection)) {}
    ScopedConnection(const ScopedConnection&) {}
    ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(const ScopedConnection& other) {
        if (this != &other) Disconnect();
        return *this;
    }
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ~ScopedConnection() { connection_.Disconnect(); }

    bool Connected() const { return connection_.Connected(); }
    void Disconnect() { connection_.Disconnect(); }
    // Hands the subscription back without ending it.
    Connection Release() { return std::exchange(connection_, {}); }

  private:
    Connection connection_;
};

}  // namespace sip
