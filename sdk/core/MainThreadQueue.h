#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace sdk {

// Notifications and continuations of the outside services, held until the frame loop delivers them
// on the main thread. Post may be called from any thread; Deliver runs on the main thread only.
class MainThreadQueue {
  public:
    // Runs `work` at the first delivery at or after `dueSeconds` (real seconds since start). Work
    // posted with the same due time runs in posting order.
    void Post(double dueSeconds, std::function<void()> work);
    // Runs every entry that is due at `nowSeconds`, earliest first. Work posted while delivering waits
    // for the next call, so a chain of immediate posts cannot starve the frame.
    void Deliver(double nowSeconds);
    size_t pending() const;
    void Clear();

  private:
    struct Entry {
        double due;
        uint64_t seq;
        std::function<void()> work;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    uint64_t nextSeq_ = 0;
};

}  // namespace sdk
