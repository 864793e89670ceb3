/*
 * Edits a bit matrix in which bit b of row a mirrors bit a of row b. SetMask goes through Set for
 * each layer, so the other layers' rows change too and symmetry holds.
 */
#include "engine/physics/LayerCollisionMatrix.h"

namespace sip {

void LayerCollisionMatrix::Set(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

void LayerCollisionMatrix::SetAll(bool collide) {
    for (uint32_t& r : rows_) r = collide ? 0xFFFFFFFFu : 0u;
}

void LayerCollisionMatrix::SetMask(int layer, LayerMask mask) {
    if (layer < 0 || layer >= 32) return;
    for (int other = 0; other < 32; ++other) Set(layer, other, mask.Contains(other));
}

}  // namespace sip
