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
// Branch-free clamp: this runs for every pixel of the liquid's edge.
inline uint32_t Channel(float v) {
    float c = v * 255.0f + 0.5f;
    c = c > 0.0f ? c : 0.0f;
    c = c < 255.0f ? c : 255.0f;
    return uint32_t(c);
}

// A drop's bump ends at this many sigmas (its height there, 0.09, is far below the threshold).
constexpr float kReach = 2.2f;

}  // namespace

LiquidSurface::~LiquidSurface() {
    Reset();
}

void LiquidSurface::Reset() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    renderer_ = nullptr;
    texW_ = texH_ = 0;
}

void LiquidSurface::Draw(const LiquidView& drops, const glm::mat3& worldToScreen, float screenPixelsPerUnit,
                         Painter& painter) {
    lastCells_ = 0;
    if (drops.empty() || painter.clipped()) return;
    if (painter.renderer() != renderer_) {
        Reset();
        renderer_ = painter.renderer();
        SDL_RendererInfo info{};
        softwareRenderer_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    }
    const Letterbox& box = painter.target();
    const float devicePerUnit = screenPixelsPerUnit * painter.scale();

    // Drops in device pixels.
    device_.clear();
    double radiusSum = 0.0;
    bool translucent = false;
    for (size_t i = 0, n = drops.size(); i < n; ++i) {
        const glm::vec2& at = drops.position(i);
        float radius = drops.radius(i);
        if (!(radius > 0.0f) || !std::isfinite(at.x) || !std::isfinite(at.y)) continue;
        glm::vec3 s = worldToScreen * glm::vec3(at, 1.0f);
        glm::vec2 p = painter.ToDevice({s.x, s.y});
        float r = radius * devicePerUnit;
        // Far off the screen (fallen out of the play area): nothing of it can show.
        float margin = 3.0f * r * std::max(style.blobScale, 0.05f);
        if (p.x < box.x - margin || p.x > box.x + box.w + margin || p.y < box.y - margin ||
            p.y > box.y + box.h + margin)
            continue;
        const Color& c = drops.color(i);
        device_.push_back({p.x, p.y, r, c.r, c.g, c.b, c.a});
        radiusSum += r;
        translucent = translucent || c.a < 1.0f;
    }
    if (device_.empty()) return;

    // Cell size from the mean radius, in quarter pixels so the grid (and its texture) stays put
    // while drops come and go.
    float meanRadius = float(radiusSum / double(device_.size()));
    float cell =
        std::clamp(std::round(4.0f * meanRadius / std::max(style.cellsPerRadius, 0.5f)) / 4.0f, 1.0f, 8.0f);
    int gridW = std::max(1, int(std::ceil(box.w / cell)));
    int gridH = std::max(1, int(std::ceil(box.h / cell)));
    float sigmaScale = std::max(style.blobScale, 0.05f) / cell;

    // The part of the grid that the drops reach.
    int bx0 = gridW, by0 = gridH, bx1 = -1, by1 = -1;
    for (DeviceDrop& d : device_) {
        d.x = (d.x - box.x) / cell - 0.5f;  // grid units, cell centres on integers
        d.y = (d.y - box.y) / cell - 0.5f;
        float reach = std::min(kReach * d.r * sigmaScale, 128.0f);
        bx0 = std::min(bx0, int(std::floor(d.x - reach)));
        by0 = std::min(by0, int(std::floor(d.y - reach)));
        bx1 = std::max(bx1, int(std::ceil(d.x + reach)));
        by1 = std::max(by1, int(std::ceil(d.y + reach)));
    }
    bx0 = std::max(bx0, 0);
    by0 = std::max(by0, 0);
    bx1 = std::min(bx1, gridW - 1);
    by1 = std::min(by1, gridH - 1);
    if (bx1 - bx0 < 1 || by1 - by0 < 1) return;
    const int bw = bx1 - bx0 + 1, bh = by1 - by0 + 1;
    const size_t cells = size_t(bw) * size_t(bh);
    field_.assign(cells * 4, 0.0f);
    if (translucent) alpha_.assign(cells, 0.0f);

    // Splat: the Gaussian is separable, so each drop costs one multiply-add of four values per
    // cell it touches.
    for (const DeviceDrop& d : device_) {
        float sigma = d.r * sigmaScale;
        float reach = std::min(kReach * sigma, 128.0f);
        int x0 = std::max(bx0, int(std::ceil(d.x - reach))), x1 = std::min(bx1, int(std::floor(d.x + reach)));
        int y0 = std::max(by0, int(std::ceil(d.y - reach))), y1 = std::min(by1, int(std::floor(d.y + reach)));
        if (x1 < x0 || y1 < y0) continue;
        float inv = -0.5f / (sigma * sigma);
        const int n = x1 - x0 + 1;
        wx_.resize(size_t(n));
        for (int x = x0; x <= x1; ++x) wx_[x - x0] = std::exp(float(x - d.x) * float(x - d.x) * inv);
        const float* __restrict wx = wx_.data();
        for (int y = y0; y <= y1; ++y) {
            float wy = std::exp(float(y - d.y) * float(y - d.y) * inv);
            const float v[4] = {wy, d.cr * wy, d.cg * wy, d.cb * wy};
            size_t start = size_t(y - by0) * size_t(bw) + size_t(x0 - bx0);
            float* __restrict f = field_.data() + start * 4;
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < 4; ++k) f[i * 4 + k] += wx[i] * v[k];
            if (translucent) {
                float* __restrict a = alpha_.data() + start;
                const float va = d.ca * wy;
                for (int i = 0; i < n; ++i) a[i] += wx[i] * va;
            }
        }
    }
    lastCells_ = int(cells);
    const bool perPixel =
        style.cut == Style::Cut::PerPixel || (style.cut == Style::Cut::Automatic && softwareRenderer_);
    if (!perPixel) {
        DrawCells(bx0, by0, bw, bh, cell, box, translucent);
        return;
    }

    // Cut at device resolution, one texel per pixel, so the edge is anti-aliased over about one
    // pixel and the texture is drawn without scaling. Between cell centres the field is
    // interpolated bilinearly; most quads of four cells are deep inside one colour and are filled
    // without any per-pixel work.
    const int texW = std::max(1, int(std::ceil(box.w))), texH = std::max(1, int(std::ceil(box.h)));
    if (!texture_ || texW_ != texW || texH_ != texH || !texturePerPixel_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texW_ = texW;
        texH_ = texH;
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, texW_, texH_);
        if (!texture_) return;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        texturePerPixel_ = true;
    }
    // Pixels whose centres lie between the first and the last cell centre of the reached part.
    const int px0 = std::max(0, int(std::ceil((float(bx0) + 0.5f) * cell - 0.5f)));
    const int py0 = std::max(0, int(std::ceil((float(by0) + 0.5f) * cell - 0.5f)));
    const int px1 = std::min(texW - 1, int(std::floor((float(bx1) + 0.5f) * cell - 0.5f)));
    const int py1 = std::min(texH - 1, int(std::floor((float(by1) + 0.5f) * cell - 0.5f)));
    if (px1 < px0 || py1 < py0) return;
    const int pw = px1 - px0 + 1, ph = py1 - py0 + 1;

    const float threshold = std::max(style.threshold, 1e-4f);
    const float rim = std::clamp(style.rimShade, 0.0f, 1.0f);
    const float solid = threshold * 1.5f;  // from here on: fully covered, no rim shade
    const float minSlope = threshold * std::max(style.edge, 0.01f) / cell;
    // Far enough below the threshold that the one-pixel ramp cannot reach: clear. A quad whose
    // four corners are all below shows nothing (interpolation never exceeds the corners).
    const float clearBelow = threshold * 0.5f;
    const float* field = field_.data();
    const float* alpha = translucent ? alpha_.data() : nullptr;

    // Per cell: its own colour (weighted sums over density) and whether it is deep inside.
    colour_.resize(cells);
    for (size_t i = 0; i < cells; ++i) {
        float d = field[i * 4];
        if (d <= 1e-6f) {
            colour_[i] = {0, 0, 0, 0};
            continue;
        }
        float inv = 1.0f / d;
        colour_[i] = {field[i * 4 + 1] * inv, field[i * 4 + 2] * inv, field[i * 4 + 3] * inv,
                      alpha ? alpha[i] * inv : 1.0f};
    }

    // Each pixel column's weight in its quad, and where each quad's columns start, once.
    columnWeight_.resize(size_t(pw));
    quadStart_.assign(size_t(bw), pw);
    for (int x = pw - 1; x >= 0; --x) {
        float gx = (float(px0 + x) + 0.5f) / cell - 0.5f - float(bx0);
        int q = std::clamp(int(std::floor(gx)), 0, bw - 2);
        quadStart_[q] = x;
        columnWeight_[x] = std::clamp(gx - float(q), 0.0f, 1.0f);
    }
    for (int q = bw - 2; q >= 0; --q) quadStart_[q] = std::min(quadStart_[q], quadStart_[q + 1]);

    SDL_Rect lockRect{px0, py0, pw, ph};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &lockRect, &pixels, &pitch) != 0) return;
    auto* base = static_cast<uint8_t*>(pixels);

    enum Kind : uint8_t { Empty, Flat, Inside, Edge };
    quadKind_.resize(size_t(bw));
    quadColour_.resize(size_t(bw));
    int quadRow = -1;
    for (int y = 0; y < ph; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(base + size_t(pitch) * size_t(y));
        float gy = (float(py0 + y) + 0.5f) / cell - 0.5f - float(by0);
        int qy = std::clamp(int(std::floor(gy)), 0, bh - 2);
        float fy = std::clamp(gy - float(qy), 0.0f, 1.0f);
        const size_t r0 = size_t(qy) * size_t(bw), r1 = r0 + size_t(bw);
        if (qy != quadRow) {
            // Sort this row of quads once for the few pixel rows that cross it.
            quadRow = qy;
            for (int qx = 0; qx + 1 < bw; ++qx) {
                const size_t i[4] = {r0 + qx, r0 + qx + 1, r1 + qx, r1 + qx + 1};
                float lo = field[i[0] * 4], hi = lo;
                for (size_t k : i) {
                    lo = std::min(lo, field[k * 4]);
                    hi = std::max(hi, field[k * 4]);
                }
                Kind kind = hi <= clearBelow ? Empty : lo >= solid ? Inside : Edge;
                if (kind == Inside) {
                    const Rgba& c = colour_[i[0]];
                    bool flat = true;
                    for (size_t k : i) {
                        const Rgba& o = colour_[k];
                        flat = flat && std::abs(o.r - c.r) < 0.002f && std::abs(o.g - c.g) < 0.002f &&
                               std::abs(o.b - c.b) < 0.002f && std::abs(o.a - c.a) < 0.002f;
                    }
                    if (flat) {
                        kind = Flat;
                        quadColour_[qx] =
                            (Channel(c.a) << 24) | (Channel(c.r) << 16) | (Channel(c.g) << 8) | Channel(c.b);
                    }
                }
                quadKind_[qx] = kind;
            }
        }
        for (int qx = 0; qx + 1 < bw; ++qx) {
            const int xs = quadStart_[qx], xe = quadStart_[qx + 1];
            if (xs >= xe) continue;
            const Kind kind = Kind(quadKind_[qx]);
            if (kind == Empty) {
                std::fill(out + xs, out + xe, 0u);
                continue;
            }
            if (kind == Flat) {
                std::fill(out + xs, out + xe, quadColour_[qx]);
                continue;
            }
            const size_t i00 = r0 + qx, i01 = i00 + 1, i10 = r1 + qx, i11 = i10 + 1;
            const Rgba &c00 = colour_[i00], &c01 = colour_[i01], &c10 = colour_[i10], &c11 = colour_[i11];
            const float d00 = field[i00 * 4], d01 = field[i01 * 4], d10 = field[i10 * 4],
                        d11 = field[i11 * 4];
            for (int x = xs; x < xe; ++x) {
                const float fx = columnWeight_[x];
                const float w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy), w10 = (1 - fx) * fy,
                            w11 = fx * fy;
                if (kind == Inside) {
                    // Colours meeting: blend the cells' own colours.
                    out[x] = (Channel(c00.a * w00 + c01.a * w01 + c10.a * w10 + c11.a * w11) << 24) |
                             (Channel(c00.r * w00 + c01.r * w01 + c10.r * w10 + c11.r * w11) << 16) |
                             (Channel(c00.g * w00 + c01.g * w01 + c10.g * w10 + c11.g * w11) << 8) |
                             Channel(c00.b * w00 + c01.b * w01 + c10.b * w10 + c11.b * w11);
                    continue;
                }
                const float d = d00 * w00 + d01 * w01 + d10 * w10 + d11 * w11;
                if (d <= clearBelow) {
                    out[x] = 0;
                    continue;
                }
                float coverage = 1.0f;
                if (d < solid) {
                    // Slope of the field per pixel, so the edge ramp is about one pixel wide.
                    float sx = ((d01 - d00) * (1 - fy) + (d11 - d10) * fy) / cell;
                    float sy = ((d10 - d00) * (1 - fx) + (d11 - d01) * fx) / cell;
                    float slope = std::max(std::sqrt(sx * sx + sy * sy), minSlope);
                    coverage = std::clamp((d - threshold) / slope + 0.5f, 0.0f, 1.0f);
                    if (coverage <= 0.0f) {
                        out[x] = 0;
                        continue;
                    }
                }
                float shade = rim + (1.0f - rim) * Smoothstep(threshold, solid, d);
                // Density-weighted colour, so a thin drop beside a thick one does not bleed over it.
                float inv = shade / d;
                float r = (field[i00 * 4 + 1] * w00 + field[i01 * 4 + 1] * w01 + field[i10 * 4 + 1] * w10 +
                           field[i11 * 4 + 1] * w11) *
                          inv;
                float g = (field[i00 * 4 + 2] * w00 + field[i01 * 4 + 2] * w01 + field[i10 * 4 + 2] * w10 +
                           field[i11 * 4 + 2] * w11) *
                          inv;
                float b = (field[i00 * 4 + 3] * w00 + field[i01 * 4 + 3] * w01 + field[i10 * 4 + 3] * w10 +
                           field[i11 * 4 + 3] * w11) *
                          inv;
                float a =
                    alpha ? (alpha[i00] * w00 + alpha[i01] * w01 + alpha[i10] * w10 + alpha[i11] * w11) / d
                          : 1.0f;
                out[x] = (Channel(coverage * a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
            }
        }
    }
    SDL_UnlockTexture(texture_);

    SDL_Rect src{px0, py0, pw, ph};
    SDL_Rect dst{int(std::lround(box.x)) + px0, int(std::lround(box.y)) + py0, pw, ph};
    SDL_RenderCopy(renderer_, texture_, &src, &dst);
}

void LiquidSurface::DrawCells(int bx0, int by0, int bw, int bh, float cell, const Letterbox& box,
                              bool translucent) {
    // One texel per cell of the whole grid, so the texture keeps its size while the drops move;
    // only the reached part is written and drawn.
    const int gridW = std::max(1, int(std::ceil(box.w / cell))),
              gridH = std::max(1, int(std::ceil(box.h / cell)));
    if (!texture_ || texW_ != gridW || texH_ != gridH || texturePerPixel_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texW_ = gridW;
        texH_ = gridH;
        texturePerPixel_ = false;
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, texW_, texH_);
        if (!texture_) return;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    }
    const float threshold = std::max(style.threshold, 1e-4f);
    const float rim = std::clamp(style.rimShade, 0.0f, 1.0f);
    const float solid = threshold * 1.5f;
    const float minSlope = threshold * std::max(style.edge, 0.01f);
    const float* field = field_.data();
    const float* alpha = translucent ? alpha_.data() : nullptr;

    SDL_Rect lockRect{bx0, by0, bw, bh};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &lockRect, &pixels, &pitch) != 0) return;
    auto* base = static_cast<uint8_t*>(pixels);
    for (int y = 0; y < bh; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(base + size_t(pitch) * size_t(y));
        const float* row = field + size_t(y) * size_t(bw) * 4;
        for (int x = 0; x < bw; ++x) {
            const float* f = row + size_t(x) * 4;
            const float d = f[0];
            if (d <= 1e-6f) {
                out[x] = 0;
                continue;
            }
            float coverage = 1.0f;
            if (d < solid) {
                // The slope per cell from the neighbours, so the edge ramps over about one cell.
                const float l = x > 0 ? f[-4] : d, r = x + 1 < bw ? f[4] : d;
                const float u = y > 0 ? f[-int(bw) * 4] : d, dn = y + 1 < bh ? f[int(bw) * 4] : d;
                const float sx = 0.5f * (r - l), sy = 0.5f * (dn - u);
                const float slope = std::max(std::sqrt(sx * sx + sy * sy), minSlope);
                // Twice as steep as one cell: the filter between texels widens it again, and this
                // comes closest to the per-pixel edge.
                coverage = std::clamp((d - threshold) / slope * 2.0f + 0.5f, 0.0f, 1.0f);
            }
            const float shade = rim + (1.0f - rim) * Smoothstep(threshold, solid, d);
            const float inv = shade / d;
            const float a = alpha ? alpha[size_t(y) * size_t(bw) + size_t(x)] / d : 1.0f;
            // A clear cell keeps its colour, so the filter does not pull a dark fringe into the edge.
            out[x] = (Channel(coverage * a) << 24) | (Channel(f[1] * inv) << 16) |
                     (Channel(f[2] * inv) << 8) | Channel(f[3] * inv);
        }
    }
    SDL_UnlockTexture(texture_);
    SDL_Rect src{bx0, by0, bw, bh};
    SDL_FRect dst{box.x + float(bx0) * cell, box.y + float(by0) * cell, float(bw) * cell, float(bh) * cell};
    SDL_RenderCopyF(renderer_, texture_, &src, &dst);
}

}  // namespace sip
