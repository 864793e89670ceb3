/*
 * Gives each object a slot index in one table shared by the whole process. Constructors acquire a
 * slot, ReleaseId or the destructor returns it, and Resolve compares generations, so an id kept
 * after its slot was reused yields null rather than the newcomer.
 */
#include "engine/core/Object.h"

#include <vector>

namespace sip {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays unused so index 0 never resolves
    std::vector<uint32_t> freeList;
    size_t live = 0;

    ObjectId Acquire(Object* o) {
        uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].object = o;
        ++live;
        return ObjectId{index, slots[index].generation};
    }

    void Release(ObjectId id) {
        Slot& s = slots[id.index];
        s.object = nullptr;
        // An id {5, 1} stops matching here, as slot 5 moves on to generation 2 before anyone
        // reuses it.
        if (++s.generation == 0) s.generation = 1;  // never hand out generation 0
        freeList.push_back(id.index);
        --live;
    }
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object() : id_(GetRegistry().Acquire(this)) {}
Object::Object(const Object& other) : id_(GetRegistry().Acquire(this)), name_(other.name_) {}
// The target keeps its own id, so handles to it still resolve after an assignment.
Object& Object::operator=(const Object& other) {
    name_ = other.name_;
    return *this;
}
Object::~Object() {
    ReleaseId();
}

void Object::ReleaseId() {
    // The destructor comes here again after an early release; freeing the index twice would give
    // two objects one slot.
    if (!id_) return;
    GetRegistry().Release(id_);
    id_ = ObjectId{};
}

Object* Object::Resolve(ObjectId id) {
    auto& r = GetRegistry();
    if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
    return GetRegistry().live;
}

}  // namespace sip
