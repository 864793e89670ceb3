#pragma once
#include <cstdint>
#include <string>

namespace sip {

// Identity of a live engine object: a slot index plus the slot's generation. Zero is never valid,
// so a default id reads as "no object".
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

// Base of GameObject and Component. Each instance owns one registry slot for its whole life; a
// copy gets a slot of its own. Handles resolve through the registry, so they read empty once the
// object is gone.
class Object {
  public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The live object with this id, or nullptr.
    static Object* Resolve(ObjectId id);
    // Turns every handle to this object empty now; the memory may live a little longer.
    void ReleaseId();
    bool released() const { return !id_; }
    static size_t LiveCount();

  private:
    ObjectId id_;
    std::string name_;
};

}  // namespace sip
