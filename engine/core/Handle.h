#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace sip {

// Notes the handles constructed while the engine copies a tree of objects (Instantiate), so that
// those copied into the copies, inside containers too, can be pointed at the copies afterwards with
// no per-class list. Off (a null check) the rest of the time. Main thread only.
class HandleTracker {
  public:
    static void Constructed(ObjectId* id) {
        if (current_) current_->Add(id);
    }
    static void Destroyed(ObjectId* id) {
        if (current_) current_->Remove(id);
    }

  protected:
    virtual ~HandleTracker() = default;
    virtual void Add(ObjectId* id) = 0;
    virtual void Remove(ObjectId* id) = 0;
    static inline HandleTracker* current_ = nullptr;
};

// A weak reference to a GameObject or Component. It reads as empty once its target is destroyed
// (index plus generation), so no code can reach a dead object through it. A handle that a copied
// component holds into the tree being copied leads to the matching copy.
template <class T>
class Handle {
  public:
    Handle() { HandleTracker::Constructed(&id_); }
    Handle(std::nullptr_t) { HandleTracker::Constructed(&id_); }
    Handle(T* target) : id_(target ? target->id() : ObjectId{}) { HandleTracker::Constructed(&id_); }
    Handle(const Handle& other) : id_(other.id_) { HandleTracker::Constructed(&id_); }
    Handle(Handle&& other) noexcept : id_(other.id_) { HandleTracker::Constructed(&id_); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}
    Handle& operator=(const Handle&) = default;
    Handle& operator=(Handle&&) noexcept = default;
    ~Handle() { HandleTracker::Destroyed(&id_); }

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
