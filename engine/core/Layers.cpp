/*
 * Holds the 32 layer names and the layer change counter as per-run state. Changes go through
 * PerRun and lookups through PerRunOrDefaults.
 */
#include "engine/core/Layers.h"

#include "engine/core/PerRun.h"

namespace sip {
namespace {

struct LayerState {
    std::array<std::string, 32> names = DefaultNames();
    uint64_t changes = 0;

    static std::array<std::string, 32> DefaultNames() {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[5] = "UI";
        return n;
    }
};

std::array<std::string, 32>& Names() {
    return PerRun<LayerState>().names;
}
const std::array<std::string, 32>& ReadNames() {
    return PerRunOrDefaults<LayerState>().names;
}

}  // namespace

void Layers::Define(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    const auto& names = ReadNames();
    // The lowest layer wins when two share a name. Unnamed layers are skipped, so an empty name
    // gives -1.
    for (int i = 0; i < 32; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? ReadNames()[layer] : std::string();
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m{0};
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. With the default names, "Default" and "UI" give 1 | 32 = 33.
        if (l >= 0) m.bits |= 1u << l;
    }
    return m;
}

void Layers::Reset() {
    // The change counter is left alone, so it does not step back for a reader comparing counts.
    Names() = LayerState::DefaultNames();
}

void Layers::NoteLayerChange() {
    ++PerRun<LayerState>().changes;
}

uint64_t Layers::layerChangeCount() {
    return PerRunOrDefaults<LayerState>().changes;
}

}  // namespace sip
