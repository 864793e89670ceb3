#pragma once
#include <cstdint>

namespace sip {

// A handle to a running timer subscription. Empty by default; Cancel ends it (no further values), and
// a subscription bound to an owner ends by itself when the owner is destroyed.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(uint64_t id) : id_(id) {}

    bool IsActive() const;
    void Cancel();
    uint64_t id() const { return id_; }

  private:
    uint64_t id_ = 0;
};

}  // namespace sip
