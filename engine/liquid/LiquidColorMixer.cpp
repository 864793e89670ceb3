/*
 * Blends the colours of resting drops: it picks those that may exchange, sorts them into hashed
 * grid buckets, then searches the nine cells around each one for close partners. Exact amounts
 * change in place as pairs are found, and the packed colours are rewritten once at the end. The
 * working arrays belong to the caller, so their storage is reused between calls.
 */
#include "engine/liquid/LiquidColorMixer.h"

#include <algorithm>
#include <cmath>

namespace sip::color_mixer {

void ExchangeResting(std::span<const glm::vec2> position, float reach, std::span<const uint8_t> flags,
                     uint8_t restingBits, std::span<const int16_t> owner,
                     std::span<const uint16_t> ownerShare, std::span<Amount> amount,
                     std::span<PackedColor> packed, std::vector<uint8_t>& changed, RestingScratch& s) {
    const size_t n = amount.size();
    bool anyShare = false;
    for (uint16_t v : ownerShare) anyShare = anyShare || v > 0;
    // The negated test also turns away a NaN reach, and it keeps the division below from dividing
    // by zero. Returning here leaves `changed` as it was.
    if (!anyShare || !(reach > 0.0f) || restingBits == 0) return;
    auto shareOf = [&](uint32_t i) -> uint32_t {
        const int o = owner[i];
        return o >= 0 && static_cast<size_t>(o) < ownerShare.size() ? ownerShare[size_t(o)] : 0u;
    };
    s.drops.clear();
    for (uint32_t i = 0; i < n; ++i)
        if ((flags[i] & restingBits) && shareOf(i) > 0) s.drops.push_back(i);
    if (s.drops.size() < 2) return;
    // Cells of `reach`, hashed into a power of two buckets at least twice the drops.
    const float inv = 1.0f / reach;
    auto cellOf = [&](uint32_t i, int32_t& cx, int32_t& cy) {
        cx = static_cast<int32_t>(std::floor(position[i].x * inv));
        cy = static_cast<int32_t>(std::floor(position[i].y * inv));
    };
    // Five drops need at least 10 buckets and so get 16, with mask 15.
    uint32_t buckets = 1;
    while (buckets < 2 * s.drops.size()) buckets <<= 1;
    const uint32_t mask = buckets - 1;
    auto bucket = [&](int32_t cx, int32_t cy) {
        // Unsigned arithmetic lets negative cells wrap predictably. Distant cells can share a
        // bucket, so the distance test below is still needed.
        return (static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u) & mask;
    };
    s.bucketStart.assign(buckets + 1, 0);
    s.cells.resize(s.drops.size());  // each drop's bucket
    for (size_t k = 0; k < s.drops.size(); ++k) {
        int32_t cx, cy;
        cellOf(s.drops[k], cx, cy);
        s.cells[k] = bucket(cx, cy);
        // Counting one entry ahead lets the running sum give starts: first buckets of 2, 0 and 3
        // drops become 0, 2, 2, 5.
        ++s.bucketStart[s.cells[k] + 1];
    }
    for (uint32_t b = 0; b < buckets; ++b) s.bucketStart[b + 1] += s.bucketStart[b];
    s.sorted.resize(s.drops.size());
    {
        std::vector<uint32_t>& fill = s.bucketStart;  // walked forward, then put back
        for (size_t k = 0; k < s.drops.size(); ++k) s.sorted[fill[s.cells[k]]++] = s.drops[k];
        // Filling has moved each start to its bucket's end, which is the next bucket's start, so
        // shifting by one restores them.
        for (uint32_t b = buckets; b > 0; --b) fill[b] = fill[b - 1];
        fill[0] = 0;
    }
    changed.assign(n, 0);
    const float reach2 = reach * reach;
    for (uint32_t i : s.drops) {
        int32_t cx, cy;
        cellOf(i, cx, cy);
        uint32_t seen[9];
        int seenCount = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t b = bucket(cx + dx, cy + dy);
                // Two of the nine cells may hash alike; searching that bucket again would exchange
                // its pairs twice.
                if (std::find(seen, seen + seenCount, b) != seen + seenCount) continue;
                seen[seenCount++] = b;
                for (uint32_t e = s.bucketStart[b]; e < s.bucketStart[b + 1]; ++e) {
                    const uint32_t j = s.sorted[e];
                    // The lower index handles the pair, so it is met once and no drop meets
                    // itself.
                    if (j <= i) continue;
                    const float ddx = position[j].x - position[i].x, ddy = position[j].y - position[i].y;
                    if (ddx * ddx + ddy * ddy >= reach2) continue;
                    if (ExchangePair(amount[i], amount[j], std::min(shareOf(i), shareOf(j))))
                        changed[i] = changed[j] = 1;
                }
            }
    }
    for (uint32_t i : s.drops)
        if (changed[i]) packed[i] = PackedOf(amount[i]);
}

}  // namespace sip::color_mixer
