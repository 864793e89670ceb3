#include "engine/core/Layers.h"

namespace sip {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

void Layers::Define(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    for (int i = 0; i < 32; ++i)
        if (!Names()[i].empty() && Names()[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m{0};
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) m.bits |= 1u << l;
    }
    return m;
}

void Layers::Reset() {
    Names() = {};
    Names()[0] = "Default";
    Names()[5] = "UI";
}

}  // namespace sip
