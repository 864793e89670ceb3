#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace sip {

template <class Signature, size_t Capacity>
class SmallFunction;

// A move-only callable that keeps a closure of up to `Capacity` bytes inside itself, so that making
// one (a tween's step, started every few seconds by an animation) allocates nothing; a larger
// closure goes to the heap. Calling an empty one is an error, as with std::function.
template <class R, class... Args, size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
  public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}
    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {
        if constexpr (std::is_constructible_v<bool, const D&>)
            if (!static_cast<bool>(f)) return;  // an empty std::function or a null pointer stays empty
        if constexpr (kFits<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &kInline<D>;
        } else {
            *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(f));
            ops_ = &kHeap<D>;
        }
    }
    SmallFunction(SmallFunction&& other) noexcept { Take(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) const { return ops_->call(storage_, std::forward<Args>(args)...); }

  private:
    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*move)(void* from, void* to);  // into `to`, leaving `from` empty
        void (*destroy)(void* storage);
    };
    template <class D>
    static constexpr bool kFits =
        sizeof(D) <= Capacity &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
    template <class D>
    static D& In(void* storage) {
        return *std::launder(static_cast<D*>(storage));
    }
    template <class D>
    static constexpr Ops kInline{
        [](void* s, Args&&... a) -> R { return std::invoke(In<D>(s), std::forward<Args>(a)...); },
        [](void* from, void* to) {
            ::new (to) D(std::move(In<D>(from)));
            In<D>(from).~D();
        },
        [](void* s) { In<D>(s).~D(); }};
    template <class D>
    static constexpr Ops kHeap{[](void* s, Args&&... a) -> R {
                                   return std::invoke(**static_cast<D**>(s), std::forward<Args>(a)...);
                               },
                               [](void* from, void* to) { *static_cast<D**>(to) = *static_cast<D**>(from); },
                               [](void* s) { delete *static_cast<D**>(s); }};

    void Take(SmallFunction& other) {
        if (!other.ops_) return;
        other.ops_->move(other.storage_, storage_);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }
    void Reset() {
        if (!ops_) return;
        const Ops* ops = ops_;
        ops_ = nullptr;
        ops->destroy(storage_);
    }

    alignas(
        std::max_align_t) mutable unsigned char storage_[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace sip
