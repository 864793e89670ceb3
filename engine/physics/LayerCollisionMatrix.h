#pragma once
#include <cstdint>

#include "engine/core/Layers.h"

namespace sip {

// Which pairs of the 32 layers collide (and report triggers). Symmetric; everything collides until
// content says otherwise.
class LayerCollisionMatrix {
  public:
    LayerCollisionMatrix() { SetAll(true); }

    bool Collides(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && ((rows_[a] >> b) & 1u) != 0;
    }
    // Out-of-range layers are ignored.
    void Set(int a, int b, bool collide);
    void SetAll(bool collide);
    // The layers that `layer` collides with.
    LayerMask MaskOf(int layer) const { return {layer >= 0 && layer < 32 ? rows_[layer] : 0u}; }
    void SetMask(int layer, LayerMask mask);

  private:
    uint32_t rows_[32];
};

}  // namespace sip
