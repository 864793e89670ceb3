#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace sip {

// A bit per layer (0..31).
struct LayerMask {
    uint32_t bits = 0xFFFFFFFFu;
    static LayerMask All() { return {0xFFFFFFFFu}; }
    static LayerMask None() { return {0}; }
    static LayerMask Of(int layer) { return {1u << layer}; }
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

// Named layers. Content defines the names; layer 0 is "Default" and 5 is "UI" until changed.
class Layers {
  public:
    static void Define(int layer, std::string name);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static void Reset();

    // Counts layer changes of every object of the run, so physics can tell cheaply whether any
    // happened (GameObject::SetLayer reports them).
    static void NoteLayerChange();
    static uint64_t layerChangeCount();
};

}  // namespace sip
