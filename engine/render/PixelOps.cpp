#include "engine/render/PixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace sip {
namespace {

// One output pixel's source pixels and their weights along one axis.
struct Taps {
    std::vector<int> first;     // first source index per output index
    std::vector<int> count;     // how many source pixels per output index
    std::vector<float> weight;  // count[i] weights per output index, summing to 1, packed
    std::vector<int> offset;    // where output index i's weights start
};

// Shrinking, each output pixel averages the source area it covers (each source pixel weighted by
// its overlap); growing, it interpolates linearly between the two nearest.
Taps MakeTaps(int srcSize, int dstSize) {
    Taps t;
    t.first.resize(dstSize);
    t.count.resize(dstSize);
    t.offset.resize(dstSize);
    const double scale = double(srcSize) / double(dstSize);
    const double footprint = std::max(scale, 1.0);
    for (int i = 0; i < dstSize; ++i) {
        t.offset[i] = int(t.weight.size());
        const double centre = (i + 0.5) * scale - 0.5;
        const double lo = centre - 0.5 * footprint, hi = centre + 0.5 * footprint;
        const int j0 = int(std::ceil(lo - 0.5)), j1 = int(std::floor(hi + 0.5));
        const int first = std::clamp(j0, 0, srcSize - 1), last = std::clamp(j1, 0, srcSize - 1);
        std::vector<double> w(size_t(last - first + 1), 0.0);
        double sum = 0.0;
        for (int j = j0; j <= j1; ++j) {
            // Overlap of source pixel j (centred on j) with the footprint; past the edges the
            // border pixel repeats.
            const double v = std::max(0.0, std::min(j + 0.5, hi) - std::max(j - 0.5, lo));
            w[size_t(std::clamp(j, 0, srcSize - 1) - first)] += v;
            sum += v;
        }
        for (double v : w) t.weight.push_back(float(v / sum));
        t.first[i] = first;
        t.count[i] = last - first + 1;
    }
    return t;
}

}  // namespace

void BleedTransparent(uint32_t* px, int w, int h, int pitchWords) {
    for (int y = 0; y < h; ++y) {
        uint32_t* row = px + y * pitchWords;
        for (int x = 0; x < w; ++x) {
            if (row[x] >> 24) continue;
            uint32_t found = 0;
            if (x > 0 && (row[x - 1] >> 24))
                found = row[x - 1];
            else if (x + 1 < w && (row[x + 1] >> 24))
                found = row[x + 1];
            else if (y > 0 && (row[x - pitchWords] >> 24))
                found = row[x - pitchWords];
            else if (y + 1 < h && (row[x + pitchWords] >> 24))
                found = row[x + pitchWords];
            if (found) row[x] = found & 0x00FFFFFFu;
        }
    }
}

void Unpremultiply(uint32_t* px, int w, int h, int pitchWords) {
    for (int y = 0; y < h; ++y) {
        uint32_t* row = px + y * pitchWords;
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            uint32_t r = (((p >> 16) & 0xFF) * 255 + a / 2) / a;
            uint32_t g = (((p >> 8) & 0xFF) * 255 + a / 2) / a;
            uint32_t b = ((p & 0xFF) * 255 + a / 2) / a;
            row[x] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    }
    BleedTransparent(px, w, h, pitchWords);
}

void Resample(const SDL_Surface* src, SDL_Surface* dst) {
    const int sw = src->w, sh = src->h, dw = dst->w, dh = dst->h;
    const int srcPitch = src->pitch / 4, dstPitch = dst->pitch / 4;
    const auto* in = static_cast<const uint32_t*>(src->pixels);
    auto* out = static_cast<uint32_t*>(dst->pixels);
    if (sw == dw && sh == dh) {
        for (int y = 0; y < sh; ++y) std::memcpy(out + y * dstPitch, in + y * srcPitch, size_t(sw) * 4);
        BleedTransparent(out, dw, dh, dstPitch);
        return;
    }
    // Premultiplied, so a transparent pixel's colour weighs nothing. Row by row, each source row
    // resampled across once and kept while the output rows below still need it: a whole float copy
    // of a large picture would cost several times its size.
    const Taps across = MakeTaps(sw, dw), down = MakeTaps(sh, dh);
    const int window = *std::max_element(down.count.begin(), down.count.end());
    std::vector<std::vector<float>> rows(window, std::vector<float>(size_t(dw) * 4));
    std::vector<int> rowOf(window, -1);
    auto sourceRow = [&](int j) -> const float* {
        std::vector<float>& r = rows[j % window];
        if (rowOf[j % window] == j) return r.data();
        rowOf[j % window] = j;
        const uint32_t* line = in + size_t(j) * srcPitch;
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < across.count[x]; ++k) {
                const float wgt = across.weight[across.offset[x] + k];
                const uint32_t p = line[across.first[x] + k];
                const float a = wgt * float(p >> 24) / 255.0f;
                acc[0] += a;
                acc[1] += float((p >> 16) & 0xFF) * a;
                acc[2] += float((p >> 8) & 0xFF) * a;
                acc[3] += float(p & 0xFF) * a;
            }
            std::memcpy(&r[size_t(x) * 4], acc, sizeof acc);
        }
        return r.data();
    };
    std::vector<float> sum(size_t(dw) * 4);
    for (int y = 0; y < dh; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int k = 0; k < down.count[y]; ++k) {
            const float wgt = down.weight[down.offset[y] + k];
            const float* q = sourceRow(down.first[y] + k);
            for (size_t i = 0; i < sum.size(); ++i) sum[i] += wgt * q[i];
        }
        uint32_t* row = out + size_t(y) * dstPitch;
        for (int x = 0; x < dw; ++x) {
            const float* acc = &sum[size_t(x) * 4];
            const float a = acc[0];
            const uint32_t alpha = uint32_t(std::clamp(a * 255.0f + 0.5f, 0.0f, 255.0f));
            if (alpha == 0) {
                row[x] = 0;
                continue;
            }
            const float inverse = 1.0f / a;
            auto channel = [inverse](float v) {
                return uint32_t(std::clamp(v * inverse + 0.5f, 0.0f, 255.0f));
            };
            row[x] = (alpha << 24) | (channel(acc[1]) << 16) | (channel(acc[2]) << 8) | channel(acc[3]);
        }
    }
    BleedTransparent(out, dw, dh, dstPitch);
}

}  // namespace sip
