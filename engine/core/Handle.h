#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace sip {

// A weak reference to a GameObject or Component. It reads as empty once its target is destroyed
// (index plus generation), so no code can reach a dead object through it.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? target->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const {
        Object* o = Object::Resolve(id_);
        // A matching generation means the very object the handle was made from, so the cast is exact.
        return static_cast<T*>(o);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    bool operator==(const Handle& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }

  private:
    ObjectId id_;
};

}  // namespace sip
