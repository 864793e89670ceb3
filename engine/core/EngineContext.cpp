#include "engine/core/EngineContext.h"

#include <atomic>

namespace sip {

size_t EngineContext::NextSlotIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

void EngineContext::Put(size_t index, void* object, void (*destroy)(void*)) {
    if (index >= slots_.size()) slots_.resize(index + 1);
    slots_[index] = {object, destroy};
    creationOrder_.push_back(index);
}

EngineContext::~EngineContext() {
    // A slot's destructor may still look at slots made before it.
    for (size_t n = creationOrder_.size(); n-- > 0;) {
        Slot s = slots_[creationOrder_[n]];
        slots_[creationOrder_[n]].object = nullptr;
        if (s.object) s.destroy(s.object);
    }
}

}  // namespace sip
