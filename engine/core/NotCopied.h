#pragma once
#include <utility>

namespace sip {

// A member that a copy of its holder does not take over: the copy starts from `T{}`. Components
// keep their run-time state in one (a physics body, a pool of drops, a playing channel), so their
// implicit copy constructor, which Instantiate uses, copies the settings and nothing that belongs
// to the original's life. Group state that does not start from zero in a struct with initialisers.
template <class T>
class NotCopied {
  public:
    NotCopied() = default;
    NotCopied(T value) : value_(std::move(value)) {}
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
    NotCopied& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }

  private:
    T value_{};
};

}  // namespace sip
