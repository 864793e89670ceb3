#include "engine/render/LiquidSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Painter.h"

namespace sip {
namespace {

float Smoothstep(float lo, float hi, float x) {
    float t = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
uint32_t Channel(float v) { return uint32_t(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); }

}  // namespace

LiquidSurface::~LiquidSurface() { Reset(); }

void LiquidSurface::Reset() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    renderer_ = nullptr;
    texW_ = texH_ = 0;
}

void LiquidSurface::Draw(const std::vector<LiquidDrop>& drops, const glm::mat3& worldToScreen,
                         float screenPixelsPerUnit, Painter& painter) {
    lastCells_ = 0;
    if (drops.empty() || painter.clipped()) return;
    if (painter.renderer() != renderer_) {
        Reset();
        renderer_ = painter.renderer();
    }
    const Letterbox& box = painter.target();
    const float devicePerUnit = screenPixelsPerUnit * painter.scale();

    // Drops in device pixels.
    device_.clear();
    double radiusSum = 0.0;
    for (const LiquidDrop& d : drops) {
        if (!(d.radius > 0.0f) || !std::isfinite(d.position.x) || !std::isfinite(d.position.y)) continue;
        glm::vec3 s = worldToScreen * glm::vec3(d.position, 1.0f);
        glm::vec2 p = painter.ToDevice({s.x, s.y});
        float r = d.radius * devicePerUnit;
        device_.push_back({p.x, p.y, r, d.color.r, d.color.g, d.color.b, d.color.a});
        radiusSum += r;
    }
    if (device_.empty()) return;

    // Cell size from the mean radius, in quarter pixels so the grid (and its texture) stays put
    // while drops come and go.
    float meanRadius = float(radiusSum / double(device_.size()));
    float cell = std::clamp(std::round(4.0f * meanRadius / std::max(style.cellsPerRadius, 0.5f)) / 4.0f, 1.0f, 8.0f);
    int gridW = std::max(1, int(std::ceil(box.w / cell)));
    int gridH = std::max(1, int(std::ceil(box.h / cell)));
    float sigmaScale = std::max(style.blobScale, 0.05f) / cell;

    // The part of the grid that the drops reach.
    int bx0 = gridW, by0 = gridH, bx1 = -1, by1 = -1;
    for (DeviceDrop& d : device_) {
        d.x = (d.x - box.x) / cell - 0.5f;  // grid units, cell centres on integers
        d.y = (d.y - box.y) / cell - 0.5f;
        float reach = std::min(2.5f * d.r * sigmaScale, 128.0f);
        bx0 = std::min(bx0, int(std::floor(d.x - reach)));
        by0 = std::min(by0, int(std::floor(d.y - reach)));
        bx1 = std::max(bx1, int(std::ceil(d.x + reach)));
        by1 = std::max(by1, int(std::ceil(d.y + reach)));
    }
    bx0 = std::max(bx0, 0);
    by0 = std::max(by0, 0);
    bx1 = std::min(bx1, gridW - 1);
    by1 = std::min(by1, gridH - 1);
    if (bx1 < bx0 || by1 < by0) return;
    const int bw = bx1 - bx0 + 1, bh = by1 - by0 + 1;
    const size_t cells = size_t(bw) * size_t(bh);
    for (auto* v : {&density_, &red_, &green_, &blue_, &alpha_}) v->assign(cells, 0.0f);

    // Splat: the Gaussian is separable, so each drop costs one multiply per cell it touches.
    for (const DeviceDrop& d : device_) {
        float sigma = d.r * sigmaScale;
        float reach = std::min(2.5f * sigma, 128.0f);
        int x0 = std::max(bx0, int(std::ceil(d.x - reach))), x1 = std::min(bx1, int(std::floor(d.x + reach)));
        int y0 = std::max(by0, int(std::ceil(d.y - reach))), y1 = std::min(by1, int(std::floor(d.y + reach)));
        if (x1 < x0 || y1 < y0) continue;
        float inv = -0.5f / (sigma * sigma);
        wx_.resize(size_t(x1 - x0 + 1));
        for (int x = x0; x <= x1; ++x) wx_[x - x0] = std::exp(float(x - d.x) * float(x - d.x) * inv);
        const int n = x1 - x0 + 1;
        const float* wx = wx_.data();
        for (int y = y0; y <= y1; ++y) {
            float wy = std::exp(float(y - d.y) * float(y - d.y) * inv);
            size_t row = size_t(y - by0) * size_t(bw) + size_t(x0 - bx0);
            float* D = density_.data() + row;
            float* R = red_.data() + row;
            float* G = green_.data() + row;
            float* B = blue_.data() + row;
            float* A = alpha_.data() + row;
            const float r = d.cr * wy, g = d.cg * wy, b = d.cb * wy, a = d.ca * wy;
            for (int i = 0; i < n; ++i) {
                float w = wx[i];
                D[i] += w * wy;
                R[i] += w * r;
                G[i] += w * g;
                B[i] += w * b;
                A[i] += w * a;
            }
        }
    }
    lastCells_ = int(cells);

    // The texture has two texels per cell on each axis: density and colour are interpolated from
    // the grid and the edge is cut there, about one texel wide whatever the slope of the field,
    // so it stays sharp but smooth. One clear texel borders the grid for the linear filtering.
    const int texW = 2 * gridW + 2, texH = 2 * gridH + 2;
    if (!texture_ || texW_ != texW || texH_ != texH) {
        if (texture_) SDL_DestroyTexture(texture_);
        texW_ = texW;
        texH_ = texH;
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, texW_, texH_);
        if (!texture_) return;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
    const int ow = 2 * bw, oh = 2 * bh;
    SDL_Rect lockRect{2 * bx0, 2 * by0, ow + 2, oh + 2};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &lockRect, &pixels, &pitch) != 0) return;

    const float threshold = std::max(style.threshold, 1e-4f);
    const float faint = threshold * 0.25f;  // below this nothing shows, even with a steep edge
    const float rim = std::clamp(style.rimShade, 0.0f, 1.0f);
    const float rimEnd = threshold * 2.0f;
    const float minSlope = threshold * std::max(style.edge, 0.01f);
    auto* base = static_cast<uint8_t*>(pixels);
    std::memset(base, 0, size_t(pitch));
    std::memset(base + size_t(pitch) * size_t(oh + 1), 0, size_t(ow + 2) * 4);
    for (int y = 0; y < oh; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(base + size_t(pitch) * size_t(y + 1));
        out[0] = 0;
        out[ow + 1] = 0;
        // Texel centre in grid units: texel 2i sits a quarter cell before cell i's centre.
        float gy = float(y) * 0.5f - 0.25f;
        int y0 = std::clamp(int(std::floor(gy)), 0, bh - 1), y1 = std::min(y0 + 1, bh - 1);
        float fy = std::clamp(gy - float(y0), 0.0f, 1.0f);
        const size_t r0 = size_t(y0) * size_t(bw), r1 = size_t(y1) * size_t(bw);
        for (int x = 0; x < ow; ++x) {
            float gx = float(x) * 0.5f - 0.25f;
            int x0 = std::clamp(int(std::floor(gx)), 0, bw - 1), x1 = std::min(x0 + 1, bw - 1);
            float fx = std::clamp(gx - float(x0), 0.0f, 1.0f);
            const size_t i00 = r0 + x0, i01 = r0 + x1, i10 = r1 + x0, i11 = r1 + x1;
            const float d00 = density_[i00], d01 = density_[i01], d10 = density_[i10], d11 = density_[i11];
            if (d00 <= faint && d01 <= faint && d10 <= faint && d11 <= faint) {
                out[x + 1] = 0;
                continue;
            }
            const float w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy), w10 = (1 - fx) * fy, w11 = fx * fy;
            auto lerp = [&](const std::vector<float>& v) { return v[i00] * w00 + v[i01] * w01 + v[i10] * w10 + v[i11] * w11; };
            float d = d00 * w00 + d01 * w01 + d10 * w10 + d11 * w11;
            if (d <= 1e-6f) {
                out[x + 1] = 0;
                continue;
            }
            float coverage = 1.0f;
            if (d < threshold * 2.0f) {
                // Slope of the field per texel (half a cell).
                float sx = ((d01 - d00) * (1 - fy) + (d11 - d10) * fy) * 0.5f;
                float sy = ((d10 - d00) * (1 - fx) + (d11 - d01) * fx) * 0.5f;
                float slope = std::max(std::sqrt(sx * sx + sy * sy), minSlope * 0.5f);
                coverage = std::clamp((d - threshold) / slope + 0.5f, 0.0f, 1.0f);
            }
            float inv = 1.0f / d;
            float shade = (rim + (1.0f - rim) * Smoothstep(threshold, rimEnd, d)) * inv;
            float a = coverage * lerp(alpha_) * inv;
            // Clear texels keep the liquid's colour, so filtering does not darken the edge.
            out[x + 1] = (Channel(a) << 24) | (Channel(lerp(red_) * shade) << 16) | (Channel(lerp(green_) * shade) << 8) |
                         Channel(lerp(blue_) * shade);
        }
    }
    SDL_UnlockTexture(texture_);

    SDL_Rect src{2 * bx0 + 1, 2 * by0 + 1, ow, oh};
    SDL_FRect dst{box.x + float(bx0) * cell, box.y + float(by0) * cell, float(bw) * cell, float(bh) * cell};
    SDL_RenderCopyF(renderer_, texture_, &src, &dst);
}

}  // namespace sip
