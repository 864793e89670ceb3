#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Object.h"

namespace sip {

// Everything a UI layout read, as a stream of words. The layout records it; the next frame makes
// the same reads in checking mode, and the first word that differs says that the layout is out of
// date. Values compare by their bits, so a NaN that stays NaN counts as unchanged.
class UILayoutInputs {
  public:
    // Appends what is put to `into`.
    void StartRecording(std::vector<uint32_t>& into) {
        words_ = &into;
        checking_ = false;
        changed_ = false;
    }
    // Compares what is put with `recorded` from word `from` on.
    void StartChecking(const std::vector<uint32_t>& recorded, size_t from) {
        words_ = const_cast<std::vector<uint32_t>*>(&recorded);
        checking_ = true;
        changed_ = false;
        at_ = from;
    }

    void Put(uint32_t v) {
        if (!checking_) {
            words_->push_back(v);
        } else if (!changed_) {
            if (at_ >= words_->size() || (*words_)[at_] != v) changed_ = true;
            ++at_;
        }
    }
    void Put(int v) { Put(static_cast<uint32_t>(v)); }
    void Put(bool v) { Put(static_cast<uint32_t>(v)); }
    void Put(float v) {
        // std::bit_cast's work: clang 14's libc++ (the browser build) has no std::bit_cast.
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Put(bits);
    }
    void Put(glm::vec2 v) {
        Put(v.x);
        Put(v.y);
    }
    void Put(glm::vec3 v) {
        Put(v.x);
        Put(v.y);
        Put(v.z);
    }
    void Put(ObjectId id) {
        Put(id.index);
        Put(id.generation);
    }
    // A value worked out from what was put before it (the kind of a component whose id was just
    // put): computed and recorded, or, while checking and nothing differed yet, read back.
    template <class F>
    uint32_t Derived(F&& compute) {
        if (!checking_) {
            uint32_t v = compute();
            words_->push_back(v);
            return v;
        }
        if (changed_ || at_ >= words_->size()) {
            changed_ = true;
            return 0;
        }
        return (*words_)[at_++];
    }

    // While checking: whether something differed so far, and the next word to compare.
    bool changed() const { return changed_; }
    size_t position() const { return at_; }

  private:
    std::vector<uint32_t>* words_ = nullptr;
    size_t at_ = 0;
    bool checking_ = false;
    bool changed_ = false;
};

}  // namespace sip
