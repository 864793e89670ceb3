#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define SIP_LIQUID_SSE 1
#endif

namespace sip {

// The liquid's pair loops are written once over a lane type: `ScalarLanes` takes one pair at a
// time, `SseLanes` four of the same first particle. The pairs' second particles are scattered, so
// positions are gathered and sums scattered lane by lane; what is between runs four wide. Every sum
// is taken in pair order, so both give the same liquid to the last bit. A group's last four may
// run past its end: lanes past `count` read real but unrelated particles and must be masked
// (`Keep`) before anything they computed is summed or scattered.
struct ScalarLanes {
    static constexpr int kWidth = 1;
    using V = float;
    static V Splat(float x) { return x; }
    static V Min(V a, V b) {
#ifdef SIP_LIQUID_SSE
        return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(a), _mm_set_ss(b)));
#else
        return a < b ? a : b;
#endif
    }
    static V Max(V a, V b) {
#ifdef SIP_LIQUID_SSE
        return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(a), _mm_set_ss(b)));
#else
        return a > b ? a : b;
#endif
    }
    // 1/sqrt(x) for x > 0 to about 1e-6 relative: a root plus a division per pair cost more than
    // the rest of the loop.
    static V InvSqrt(V x) {
#ifdef SIP_LIQUID_SSE
        float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
        return y * (1.5f - 0.5f * x * y * y);
#else
        return 1.0f / __builtin_sqrtf(x);
#endif
    }
    // v where v < limit, else zero.
    static V BelowOrZero(V v, float limit) {
        return v < limit ? v : 0.0f;
    }
    static V Keep(V v, int /*count*/) {
        return v;
    }
    static V Load(const float* p) {
        return *p;
    }
    static void Store(float* p, V v) {
        *p = v;
    }
    static void Gather(const glm::vec2* base, const uint32_t* j, V& x, V& y) {
        x = base[j[0]].x;
        y = base[j[0]].y;
    }
    // The next kWidth points of a run.
    static void LoadRun(const glm::vec2* p, V& x, V& y) {
        x = p->x;
        y = p->y;
    }
    // Bit k set where lane k of a is less than that of b.
    static unsigned LessBits(V a, V b) {
        return a < b ? 1u : 0u;
    }
    // Two sums, of x and of y.
    using Sums = glm::vec2;
    static Sums NoSums() {
        return glm::vec2(0.0f);
    }
    static glm::vec2 Totals(Sums s) {
        return s;
    }
    // Adds (x, y) to the particle the lane names, and adds it to (or takes it from) `sums`.
    template <bool kSubtract>
    static Sums ScatterAdd(glm::vec2* base, const uint32_t* j, V x, V y, Sums sums) {
        base[j[0]].x += x;
        base[j[0]].y += y;
        return kSubtract ? Sums(sums.x - x, sums.y - y) : Sums(sums.x + x, sums.y + y);
    }
};

#ifdef SIP_LIQUID_SSE
struct SseLanes {
    static constexpr int kWidth = 4;
    using V = __m128;
    static V Splat(float x) { return _mm_set1_ps(x); }
    static V Min(V a, V b) { return _mm_min_ps(a, b); }
    static V Max(V a, V b) { return _mm_max_ps(a, b); }
    static V InvSqrt(V x) {
        V y = _mm_rsqrt_ps(x);
        // Rounded as the one-lane form: y * (1.5 - 0.5 * x * y * y), left to right.
        V t = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), x), y), y);
        return _mm_mul_ps(y, _mm_sub_ps(_mm_set1_ps(1.5f), t));
    }
    static V BelowOrZero(V v, float limit) { return _mm_and_ps(_mm_cmplt_ps(v, _mm_set1_ps(limit)), v); }
    // Lanes from `count` on become zero.
    static V Keep(V v, int count) {
        alignas(16) static const uint32_t kMask[8] = {~0u, ~0u, ~0u, ~0u, 0, 0, 0, 0};
        return count >= 4 ? v
                          : _mm_and_ps(v, _mm_loadu_ps(reinterpret_cast<const float*>(kMask + 4 - count)));
    }
    static V Load(const float* p) { return _mm_loadu_ps(p); }
    static void Store(float* p, V v) { _mm_storeu_ps(p, v); }
    static void Gather(const glm::vec2* base, const uint32_t* j, V& x, V& y) {
        V a = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&base[j[0]]));
        a = _mm_loadh_pi(a, reinterpret_cast<const __m64*>(&base[j[1]]));
        V b = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&base[j[2]]));
        b = _mm_loadh_pi(b, reinterpret_cast<const __m64*>(&base[j[3]]));
        x = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        y = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    }
    static void LoadRun(const glm::vec2* p, V& x, V& y) {
        V a = _mm_loadu_ps(&p[0].x), b = _mm_loadu_ps(&p[2].x);
        x = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        y = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    }
    static unsigned LessBits(V a, V b) { return static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(a, b))); }
    // Lanes 0 and 1 hold the sums of x and of y.
    using Sums = __m128;
    static Sums NoSums() { return _mm_setzero_ps(); }
    static glm::vec2 Totals(Sums s) {
        return {_mm_cvtss_f32(s), _mm_cvtss_f32(_mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 1, 1, 1)))};
    }
    // One lane after the other, so a particle named twice gets both; the sums take the lanes in
    // order too, as one lane at a time would (a tree of sums would round differently). A masked
    // lane adds +0, which changes nothing.
    template <bool kSubtract>
    static Sums ScatterAdd(glm::vec2* base, const uint32_t* j, V x, V y, Sums sums) {
        V lane0 = _mm_unpacklo_ps(x, y), lane2 = _mm_unpackhi_ps(x, y);  // x0 y0 x1 y1, x2 y2 x3 y3
        V lane1 = _mm_movehl_ps(lane0, lane0), lane3 = _mm_movehl_ps(lane2, lane2);
        auto add = [&](uint32_t k, V lane) {
            auto* p = reinterpret_cast<__m64*>(&base[j[k]]);
            _mm_storel_pi(p, _mm_add_ps(_mm_loadl_pi(_mm_setzero_ps(), p), lane));
        };
        add(0, lane0);
        add(1, lane1);
        add(2, lane2);
        add(3, lane3);
        if constexpr (kSubtract)
            return _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(_mm_sub_ps(sums, lane0), lane1), lane2), lane3);
        else
            return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(sums, lane0), lane1), lane2), lane3);
    }
};
#endif

}  // namespace sip
