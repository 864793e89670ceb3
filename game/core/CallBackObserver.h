#pragma once
#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>

#include "engine/core/Handle.h"

namespace game {

// The untyped payload of a bus message: empty, a catalogue item pointer (const ItemData*), or a
// boxed value such as a star position (int).
using Payload = std::any;

// A callable bound to one target object and one of its operations. Two callables are equal when they
// are bound to the same object and the same operation, so a handler built anew equals the one
// built at subscription. A target that is an engine object is held by handle: once it is destroyed
// the callable does nothing.
class CallBackObserver {
  public:
    template <class T>
    static CallBackObserver Bind(T* target, void (T::*operation)(const Payload&)) {
        CallBackObserver c;
        c.target_ = target;
        c.type_ = typeid(T);
        static_assert(sizeof(operation) <= sizeof(c.operation_));
        std::memcpy(c.operation_.data(), &operation, sizeof(operation));
        if constexpr (std::is_base_of_v<sip::Object, T>) c.handle_ = static_cast<sip::Object*>(target);
        c.call_ = [target, operation, handle = c.handle_,
                   isObject = std::is_base_of_v<sip::Object, T>](const Payload& p) {
            if (isObject && !handle) return;
            (target->*operation)(p);
        };
        return c;
    }

    void Invoke(const Payload& data) const {
        if (call_) call_(data);
    }
    // The target when it is a live engine object, else nullptr.
    const sip::Object* targetObject() const { return handle_.get(); }
    bool operator==(const CallBackObserver& o) const {
        return target_ == o.target_ && type_ == o.type_ && operation_ == o.operation_;
    }

  private:
    CallBackObserver() = default;
    const void* target_ = nullptr;
    std::type_index type_ = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> operation_{};
    sip::Handle<sip::Object> handle_;
    std::function<void(const Payload&)> call_;
};

}  // namespace game
