#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <type_traits>

#include "engine/liquid/LiquidSolver.h"
#include "engine/liquid/LiquidSolverDetail.h"

namespace sip {

using namespace solver_detail;

// ---- grid -----------------------------------------------------------------------------------------

void LiquidSolver::Cell(glm::vec2 p, int& cx, int& cy) const {
    cx = static_cast<int>(std::floor(p.x / h_));
    cy = static_cast<int>(std::floor(p.y / h_));
}

int64_t LiquidSolver::Bucket(int cx, int cy) const {
    if (dense_) {
        if (cx < gridX_ || cy < gridY_ || cx >= gridX_ + gridW_ || cy >= gridY_ + gridH_) return -1;
        return int64_t(cy - gridY_) * gridW_ + (cx - gridX_);
    }
    uint32_t k = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cy) * 19349663u;
    return k & bucketMask_;
}

void LiquidSolver::BuildGrid() {
    size_t n = count();
    // A dense grid over the particles' box while it is small (the usual case: a cup), else a hash
    // of the cells, so a few drops far away cost nothing.
    glm::vec2 lo = position_[0], hi = position_[0];
    for (const glm::vec2& p : position_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    int x0, y0, x1, y1;
    Cell(lo, x0, y0);
    Cell(hi, x1, y1);
    double cells = (double(x1) - x0 + 1) * (double(y1) - y0 + 1);
    uint32_t buckets;
    dense_ = cells <= 4.0 * double(n) + 4096.0;
    if (dense_) {
        gridX_ = x0;
        gridY_ = y0;
        gridW_ = x1 - x0 + 1;
        gridH_ = y1 - y0 + 1;
        buckets = static_cast<uint32_t>(gridW_ * gridH_);
    } else {
        buckets = 64;
        while (buckets < 2 * n) buckets *= 2;
        bucketMask_ = buckets - 1;
    }
    bucketCount_ = buckets;
    gridCount_ = n;
    gridValid_ = true;
    // Counted one place ahead, so that filling moves each start on to its bucket's end, which is
    // the next bucket's start: no second array of fill positions. Filling in index order keeps each
    // bucket in index order.
    bucketStart_.assign(buckets + 2, 0);
    // Which cells hold a drop awake: resting drops only pair with those.
    cellAwake_.assign(buckets, 0);
    sorted_.resize(n);
    // Each particle's bucket is kept in the displacements, free until the relaxation.
    delta_.resize(n);
    auto* kept = reinterpret_cast<unsigned char*>(delta_.data());
    auto keep = [&](size_t i, int cx, int cy) {
        uint32_t b = static_cast<uint32_t>(Bucket(cx, cy));
        std::memcpy(kept + i * sizeof(b), &b, sizeof(b));
        ++bucketStart_[b + 2];
        cellAwake_[b] |= static_cast<uint8_t>(!(flags_[i] & kAsleep));
    };
    size_t i = 0;
#ifdef SIP_LIQUID_SSE
    if (dense_) {
        // Four cells at a time, by the same division and floor as Cell (a dense grid's cells fit
        // an int).
        const __m128 h = _mm_set1_ps(h_);
        auto floorOf = [](__m128 q) {
            __m128i t = _mm_cvttps_epi32(q);
            // Truncation rounded the negative ones up: one less where it did.
            return _mm_add_epi32(t, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), q)));
        };
        alignas(16) int32_t cx[4], cy[4];
        for (; i + 4 <= n; i += 4) {
            __m128 a = _mm_loadu_ps(&position_[i].x), b = _mm_loadu_ps(&position_[i + 2].x);
            _mm_store_si128(reinterpret_cast<__m128i*>(cx),
                            floorOf(_mm_div_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), h)));
            _mm_store_si128(reinterpret_cast<__m128i*>(cy),
                            floorOf(_mm_div_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)), h)));
            for (int k = 0; k < 4; ++k) keep(i + k, cx[k], cy[k]);
        }
    }
#endif
    for (; i < n; ++i) {
        int cx, cy;
        Cell(position_[i], cx, cy);
        keep(i, cx, cy);
    }
    for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 2] += bucketStart_[b + 1];
    for (size_t k = 0; k < n; ++k) {
        uint32_t b;
        std::memcpy(&b, kept + k * sizeof(b), sizeof(b));
        sorted_[bucketStart_[b + 1]++] = static_cast<uint32_t>(k);
    }
}

void LiquidSolver::Reorder() {
    // Particles stored in grid order: neighbours sit close in memory for the rest of the step.
    BuildGrid();
    size_t n = count();
    // The relaxation's displacements are free until it runs: they hold each array while it moves.
    delta_.resize(n);
    auto permute = [&](auto& v) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        static_assert(sizeof(T) <= sizeof(glm::vec2) && std::is_trivially_copyable_v<T>);
        auto* out = reinterpret_cast<unsigned char*>(delta_.data());
        for (size_t k = 0; k < n; ++k) std::memcpy(out + k * sizeof(T), &v[sorted_[k]], sizeof(T));
        std::memcpy(v.data(), out, n * sizeof(T));
    };
    permute(position_);
    permute(previous_);
    permute(velocity_);
    permute(color_);
    permute(amount_);
    permute(radius_);
    permute(owner_);
    permute(layer_);
    permute(flags_);
    permute(triggers_);
    permute(touching_);
    permute(still_);
    gridValid_ = false;  // built for the old order
}

template <class Lanes>
void LiquidSolver::FindPairs() {
    // Every candidate is written and kept only when close enough: no branch to mispredict.
    const float h2 = h_ * h_;
    size_t n = count();
    size_t used = 0;
    uint32_t* out = pairJ_.data();
    auto room = [&](size_t more) {
        if (used + more + kPairPadding <= pairJ_.size()) return;
        // Grown by an eighth, not doubled: the pairs are most of the solver's memory.
        size_t size = used + more + kPairPadding + used / 8 + 1024;
        pairJ_.reserve(size);
        pairJ_.resize(size);
        out = pairJ_.data();
        pairR_.clear();  // written before it is read: nothing to keep
        pairR_.reserve(size);
        pairR_.resize(size);
    };
    auto finish = [&] {
        room(0);
        std::fill_n(out + used, kPairPadding, 0u);
        pairCount_ = used;
    };
    groups_.clear();
    groups_.reserve(n);
    auto test = [&](uint32_t i, uint32_t j) {
        glm::vec2 d = position_[j] - position_[i];
        float r2 = d.x * d.x + d.y * d.y;
        out[used] = j;
        used += r2 < h2 ? 1 : 0;
    };
    auto close = [&](uint32_t i, size_t begin) {
        if (used > begin) groups_.push_back(Group{i, static_cast<uint32_t>(used)});
    };
    if (dense_) {
        // Each pair once: the particle's own cell after it and the cell after that, then the three
        // cells of the row above. Both runs of cells lie side by side in the grid's order, so with
        // the positions copied into that order (into the displacements, free until the relaxation)
        // the candidates are read one after the other, a few at a time.
        using V = typename Lanes::V;
        constexpr uint32_t kWidth = Lanes::kWidth;
        const V reach2 = Lanes::Splat(h2);
        delta_.resize(n);
        glm::vec2* inOrder = delta_.data();
        for (size_t k = 0; k < n; ++k) inOrder[k] = position_[sorted_[k]];
        const uint32_t* start = bucketStart_.data();
        for (int cy = 0; cy < gridH_; ++cy)
            for (int cx = 0; cx < gridW_; ++cx) {
                uint32_t c = static_cast<uint32_t>(cy * gridW_ + cx);
                uint32_t begin = start[c], end = start[c + 1];
                if (begin == end) continue;
                uint32_t sameEnd = cx + 1 < gridW_ ? start[c + 2] : end;
                uint32_t aboveBegin = 0, aboveEnd = 0;
                if (cy + 1 < gridH_) {
                    uint32_t o = c + static_cast<uint32_t>(gridW_);
                    aboveBegin = start[cx > 0 ? o - 1 : o];
                    aboveEnd = start[(cx + 1 < gridW_ ? o + 1 : o) + 1];
                }
                room(size_t(sameEnd - begin + aboveEnd - aboveBegin) * (end - begin));
                // Two resting drops keep their pair's pushes as they were: not paired at all.
                const bool awakeNear = cellAwake_[c] || (cx + 1 < gridW_ && cellAwake_[c + 1]) ||
                                       (cy + 1 < gridH_ && AnyAwakeAbove(c, cx));
                for (uint32_t a = begin; a < end; ++a) {
                    const uint32_t i = sorted_[a];
                    if (flags_[i] & kAsleep) {
                        if (!awakeNear) continue;
                        size_t first = used;
                        for (uint32_t b = a + 1; b < sameEnd; ++b)
                            if (uint32_t j = sorted_[b]; !(flags_[j] & kAsleep)) test(i, j);
                        for (uint32_t b = aboveBegin; b < aboveEnd; ++b)
                            if (uint32_t j = sorted_[b]; !(flags_[j] & kAsleep)) test(i, j);
                        close(i, first);
                        continue;
                    }
                    const V px = Lanes::Splat(inOrder[a].x), py = Lanes::Splat(inOrder[a].y);
                    auto scan = [&](uint32_t b, uint32_t e) {
                        // The last few lanes may look past e, never past the particles.
                        for (; b + kWidth <= n && b < e; b += kWidth) {
                            V x, y;
                            Lanes::LoadRun(inOrder + b, x, y);
                            V dx = x - px, dy = y - py;
                            unsigned near = Lanes::LessBits(dx * dx + dy * dy, reach2);
                            if (e - b < kWidth) near &= (1u << (e - b)) - 1u;
                            for (uint32_t k = 0; k < kWidth; ++k) {
                                out[used] = sorted_[b + k];
                                used += (near >> k) & 1u;
                            }
                        }
                        for (; b < e; ++b) test(i, sorted_[b]);
                    };
                    size_t first = used;
                    scan(a + 1, sameEnd);
                    scan(aboveBegin, aboveEnd);
                    close(i, first);
                }
            }
        finish();
        return;
    }
    for (size_t k = 0; k < n; ++k) {
        uint32_t i = sorted_[k];
        const bool resting = (flags_[i] & kAsleep) != 0;
        int cx, cy;
        Cell(position_[i], cx, cy);
        uint32_t seen[9];
        int seenCount = 0;
        size_t first = used;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                uint32_t b = static_cast<uint32_t>(Bucket(cx + dx, cy + dy));
                bool dup = false;
                for (int s = 0; s < seenCount; ++s) dup = dup || seen[s] == b;
                if (dup) continue;
                seen[seenCount++] = b;
                room(bucketStart_[b + 1] - bucketStart_[b]);
                for (uint32_t e = bucketStart_[b], end = bucketStart_[b + 1]; e < end; ++e)
                    if (uint32_t j = sorted_[e]; j > i && !(resting && (flags_[j] & kAsleep))) test(i, j);
            }
        close(i, first);
    }
    finish();
}

void LiquidSolver::FindNeighbours() {
    BuildGrid();
    if (plainPairLoops_)
        FindPairs<ScalarLanes>();
    else
        FindPairs<WideLanes>();
}

}  // namespace sip
