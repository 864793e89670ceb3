#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace sip {

// The state of one run of the engine, one slot per type: the build list, the screen, the liquid
// registry, launch options and whatever game code keeps per run (its catalogue, singletons...).
// A slot is made on first use with T's default constructor and lives until the engine goes, so a
// new engine starts from fresh state. Slots are destroyed in the reverse order of their creation.
//
//   auto& screen = Engine::Get().context().Get<ScreenState>();
class EngineContext {
  public:
    EngineContext() = default;
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The slot of T, made now when it does not exist yet.
    template <class T>
    T& Get() {
        const size_t i = SlotIndex<T>();
        if (i < slots_.size() && slots_[i].object) return *static_cast<T*>(slots_[i].object);
        // T's constructor may make other slots: the table is only touched once it has returned.
        auto made = std::make_unique<T>();
        T* raw = made.get();
        Put(i, made.release(), [](void* p) { delete static_cast<T*>(p); });
        return *raw;
    }
    // The slot of T, or null when nothing has made it yet.
    template <class T>
    T* Find() const {
        const size_t i = SlotIndex<T>();
        return i < slots_.size() ? static_cast<T*>(slots_[i].object) : nullptr;
    }

  private:
    struct Slot {
        void* object = nullptr;
        void (*destroy)(void*) = nullptr;
    };
    // A number per slot type, the same in every engine of the process (a type id, not state).
    static size_t NextSlotIndex();
    template <class T>
    static size_t SlotIndex() {
        static const size_t index = NextSlotIndex();
        return index;
    }
    void Put(size_t index, void* object, void (*destroy)(void*));

    std::vector<Slot> slots_;
    std::vector<size_t> creationOrder_;
};

}  // namespace sip
