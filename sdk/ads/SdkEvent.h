#pragma once
#include <functional>
#include <vector>

namespace sdk {

// A notification with any number of subscribers, called in subscription order. Subscribing while a
// notification is delivered takes effect from the next one.
template <class... Args>
class SdkEvent {
  public:
    using Handler = std::function<void(Args...)>;
    void operator+=(Handler handler) { handlers_.push_back(std::move(handler)); }
    void Invoke(Args... args) const {
        auto handlers = handlers_;
        for (auto& h : handlers) h(args...);
    }
    size_t subscriberCount() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace sdk
