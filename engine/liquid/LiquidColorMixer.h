#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/liquid/PackedColor.h"

namespace sip::color_mixer {

// Touching drops exchange colour, so two colours poured together blend the way milk and tea do,
// without ever drifting: each drop holds its colour as exact amounts, sixteen bits a channel (the
// drawn byte times 257), and a pair only ever moves whole amounts from one drop to the other, so
// every channel's total over all drops stays what was poured. A pair's exchange is a share of the
// difference, at most half, worked pair by pair in place: each exchange only brings two drops
// closer, so no rate can overshoot or ring.

struct Amount {
    uint16_t c[4];  // r, g, b, a
};

inline Amount AmountOf(PackedColor p) {
    return {{static_cast<uint16_t>(p.r * 257), static_cast<uint16_t>(p.g * 257),
             static_cast<uint16_t>(p.b * 257), static_cast<uint16_t>(p.a * 257)}};
}

inline PackedColor PackedOf(const Amount& a) {
    auto byte = [](uint16_t v) { return static_cast<uint8_t>((static_cast<uint32_t>(v) + 128u) / 257u); };
    return {byte(a.c[0]), byte(a.c[1]), byte(a.c[2]), byte(a.c[3])};
}

// The share of a pair's difference that moves in one step of `dt` seconds, in 65536ths: `perSecond`
// of it a second, at most half (the pair's mean).
inline uint16_t StepShare(float perSecond, float dt) {
    if (!(perSecond > 0.0f) || !(dt > 0.0f)) return 0;
    const float share = std::min(perSecond * dt, 0.5f);
    return static_cast<uint16_t>(std::lround(share * 65536.0f));
}

// What `share` (65536ths) of the difference `d` is, rounded towards zero: a pair never swaps order.
inline int32_t Moved(int32_t d, uint32_t share) {
    const uint32_t m = (static_cast<uint32_t>(d < 0 ? -d : d) * share) >> 16;
    return d < 0 ? -static_cast<int32_t>(m) : static_cast<int32_t>(m);
}

// Moves `share` of the two drops' difference in every channel from the richer to the poorer; true
// when anything moved.
inline bool ExchangePair(Amount& x, Amount& y, uint32_t share) {
    bool moved = false;
    for (int k = 0; k < 4; ++k) {
        const int32_t t = Moved(static_cast<int32_t>(x.c[k]) - static_cast<int32_t>(y.c[k]), share);
        if (t == 0) continue;
        x.c[k] = static_cast<uint16_t>(x.c[k] - t);
        y.c[k] = static_cast<uint16_t>(y.c[k] + t);
        moved = true;
    }
    return moved;
}

// One step of exchanges along the neighbour pairs. `groups` hold runs of pairs sharing their first
// drop (`i`; the run ends before `end`, the next begins there) and `second` each pair's second
// drop. A pair exchanges at the smaller share of its two drops' owners (`ownerShare`, per owner;
// a drop of no owner, -1, keeps its colour). `amount` is the exact store, changed in place;
// `packed` is rewritten for every drop whose amounts changed. `changed` is scratch.
template <class Group>
void Exchange(std::span<const Group> groups, std::span<const uint32_t> second, std::span<const int16_t> owner,
              std::span<const uint16_t> ownerShare, std::span<Amount> amount, std::span<PackedColor> packed,
              std::vector<uint8_t>& changed) {
    const size_t n = amount.size();
    auto shareOf = [&](uint32_t i) -> uint32_t {
        const int o = owner[i];
        return o >= 0 && static_cast<size_t>(o) < ownerShare.size() ? ownerShare[size_t(o)] : 0u;
    };
    bool anyShare = false;
    for (uint16_t s : ownerShare) anyShare = anyShare || s > 0;
    if (!anyShare || n == 0) return;
    changed.assign(n, 0);
    uint32_t a = 0;
    for (const Group& g : groups) {
        const uint32_t i = g.i;
        // Pairs kept from an earlier step may name drops since removed.
        const uint32_t si = i < n ? shareOf(i) : 0u;
        if (si == 0) {
            a = g.end;
            continue;
        }
        for (; a < g.end; ++a) {
            const uint32_t j = second[a];
            if (j >= n) continue;
            const uint32_t share = std::min(si, shareOf(j));
            if (share == 0 || std::memcmp(&amount[i], &amount[j], sizeof(Amount)) == 0) continue;
            if (ExchangePair(amount[i], amount[j], share)) changed[i] = changed[j] = 1;
        }
    }
    for (size_t i = 0; i < n; ++i)
        if (changed[i]) packed[i] = PackedOf(amount[i]);
}

// Drops at rest pair only with moving ones in the solver's search, so two resting drops would
// never blend: every few steps they exchange with the resting drops within `reach` of them, found
// here on a hashed grid of their own, at as many steps' share at once (`ownerShare`). A drop rests
// when its `flags` have a bit of `restingBits`; the rest is as in Exchange. Nothing is searched
// while no drop rests.
struct RestingScratch {
    std::vector<uint32_t> drops, bucketStart, sorted, cells;
};
void ExchangeResting(std::span<const glm::vec2> position, float reach, std::span<const uint8_t> flags,
                     uint8_t restingBits, std::span<const int16_t> owner,
                     std::span<const uint16_t> ownerShare, std::span<Amount> amount,
                     std::span<PackedColor> packed, std::vector<uint8_t>& changed, RestingScratch& scratch);

}  // namespace sip::color_mixer
