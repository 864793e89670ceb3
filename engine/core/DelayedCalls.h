#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace sip {

class Component;

// Delayed and repeating calls of a component's operations by name, in game time. A call whose
// component is gone is dropped.
class DelayedCalls {
  public:
    // First call at `at` (game seconds); then every `repeat` seconds when it is above 0.
    void Schedule(Component& owner, const std::string& operation, double at, double repeat);
    // All of the owner's calls, or those of one operation.
    void Cancel(const Component& owner, const std::string* operation);
    bool IsPending(const Component& owner, const std::string& operation) const;
    // Makes the calls that are due at `now`; calls scheduled by them wait for the next run.
    void Run(double now);

  private:
    struct Entry {
        Handle<Component> owner;
        std::string operation;
        double at;
        double repeat;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace sip
