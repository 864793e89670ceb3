#include "engine/render/LiquidSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/LiquidShader.h"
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
constexpr int K = LiquidSurface::kCoarse;
// Corners closer than this in every channel fill their quad with one colour: across the few pixels
// of a quad the interpolation would move no channel by as much as one step of 255.
constexpr float kFlat = 1.5f / 255.0f;
// Where a colour cell's centre lies in density cells.
constexpr float kCoarseCentre = 0.5f * float(K - 1);

}  // namespace

LiquidSurface::LiquidSurface() = default;

LiquidSurface::~LiquidSurface() {
    Reset();
}

void LiquidSurface::Reset() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    shader_.reset();
    shaderTried_ = false;
    renderer_ = nullptr;
    texW_ = texH_ = 0;
}

void LiquidSurface::Forget(SDL_Renderer* renderer) {
    Reset();
    renderer_ = renderer;
    SDL_RendererInfo info{};
    softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void LiquidSurface::Draw(const LiquidView& drops, const glm::mat3& worldToScreen, float screenPixelsPerUnit,
                         Painter& painter) {
    lastCells_ = 0;
    lastUploadBytes_ = 0;
    lastDrops_ = 0;
    lastOnGpu_ = false;
    if (drops.empty() || painter.clipped()) return;
    if (painter.renderer() != renderer_) Forget(painter.renderer());
    const float devicePerUnit = screenPixelsPerUnit * painter.scale();
    const Letterbox& box = painter.target();
    if (!Gather(drops, worldToScreen, devicePerUnit, painter)) return;
    if (style.shaders && !softwareRenderer_ && !translucent_ &&
        DrawOnGpu(drops, worldToScreen, devicePerUnit, painter))
        return;
    Splat();
    Fill();
    Combine();
    const bool perPixel =
        style.cut == Style::Cut::PerPixel || (style.cut == Style::Cut::Automatic && softwareRenderer_);
    if (perPixel)
        DrawPixels(box);
    else
        DrawCells(box);
}

bool LiquidSurface::PixelSpan(const Letterbox& box, int& px0, int& py0, int& pw, int& ph) const {
    const int texW = std::max(1, int(std::ceil(box.w))), texH = std::max(1, int(std::ceil(box.h)));
    const int bx1 = bx0_ + bw_ - 1, by1 = by0_ + bh_ - 1;
    px0 = std::max(0, int(std::ceil((float(bx0_) + 0.5f) * cell_ - 0.5f)));
    py0 = std::max(0, int(std::ceil((float(by0_) + 0.5f) * cell_ - 0.5f)));
    const int px1 = std::min(texW - 1, int(std::floor((float(bx1) + 0.5f) * cell_ - 0.5f)));
    const int py1 = std::min(texH - 1, int(std::floor((float(by1) + 0.5f) * cell_ - 0.5f)));
    pw = px1 - px0 + 1;
    ph = py1 - py0 + 1;
    return pw > 0 && ph > 0;
}

int LiquidSurface::FillSteps() const {
    // At most 48 cells each way: the GPU's loops have a fixed bound.
    return std::min(48, int(std::ceil(std::max(style.fillReach, 0.0f) * meanRadius_ / (cell_ * float(K)))));
}

bool LiquidSurface::DrawOnGpu(const LiquidView& drops, const glm::mat3& worldToScreen, float devicePerUnit,
                              Painter& painter) {
    if (!shaderTried_) {
        shaderTried_ = true;
        shader_ = LiquidShader::Create(renderer_);
    }
    if (!shader_) return false;
    const Letterbox& box = painter.target();
    LiquidShader::Frame frame;
    // Painter::ToDevice after the camera.
    const glm::mat3 deviceFromScreen(box.scale, 0.0f, 0.0f, 0.0f, -box.scale, 0.0f, box.x,
                                     box.y + float(painter.screenSize().y) * box.scale, 1.0f);
    frame.worldToDevice = deviceFromScreen * worldToScreen;
    frame.devicePerUnit = devicePerUnit;
    frame.box = box;
    frame.cell = cell_;
    frame.gridW = std::max(2, int(std::ceil(box.w / cell_)));
    frame.gridH = std::max(2, int(std::ceil(box.h / cell_)));
    if (!PixelSpan(box, frame.px0, frame.py0, frame.pw, frame.ph)) return true;
    frame.bx0 = bx0_;
    frame.by0 = by0_;
    frame.bw = bw_;
    frame.bh = bh_;
    frame.fillSteps = FillSteps();
    frame.threshold = std::max(style.threshold, 1e-4f);
    frame.blobScale = std::max(style.blobScale, 0.05f);
    frame.colourScale = std::max(style.colourScale, 0.05f);
    frame.rimShade = std::clamp(style.rimShade, 0.0f, 1.0f);
    frame.edge = std::max(style.edge, 0.01f);
    if (!shader_->Draw(drops, frame, painter)) {
        // A context that failed once keeps failing: the CPU draws from now on.
        shader_.reset();
        return false;
    }
    lastOnGpu_ = true;
    lastUploadBytes_ = shader_->lastUploadBytes();
    lastDrops_ = shader_->lastDrops();
    return true;
}

bool LiquidSurface::Gather(const LiquidView& drops, const glm::mat3& worldToScreen, float devicePerUnit,
                           const Painter& painter) {
    const Letterbox& box = painter.target();
    device_.clear();
    double radiusSum = 0.0;
    translucent_ = false;
    const float reachScale = kReach * std::max({style.blobScale, style.colourScale, 0.05f});
    for (size_t i = 0, n = drops.size(); i < n; ++i) {
        const glm::vec2& at = drops.position(i);
        float radius = drops.radius(i);
        if (!(radius > 0.0f) || !std::isfinite(at.x) || !std::isfinite(at.y)) continue;
        glm::vec3 s = worldToScreen * glm::vec3(at, 1.0f);
        glm::vec2 p = painter.ToDevice({s.x, s.y});
        float r = radius * devicePerUnit;
        // Far off the screen (fallen out of the play area): nothing of it can show.
        float margin = reachScale * r;
        if (p.x < box.x - margin || p.x > box.x + box.w + margin || p.y < box.y - margin ||
            p.y > box.y + box.h + margin)
            continue;
        const Color c = drops.color(i);
        device_.push_back({p.x, p.y, r, c.r, c.g, c.b, c.a});
        radiusSum += r;
        translucent_ = translucent_ || c.a < 1.0f;
    }
    lastDrops_ = device_.size();
    if (device_.empty()) return false;

    // Cell size from the mean radius, in quarter pixels so the grid stays put while drops come and go.
    meanRadius_ = float(radiusSum / double(device_.size()));
    cell_ = std::clamp(std::round(4.0f * meanRadius_ / std::max(style.cellsPerRadius, 0.5f)) / 4.0f, 1.0f, 8.0f);
    const int gridW = std::max(1, int(std::ceil(box.w / cell_)));
    const int gridH = std::max(1, int(std::ceil(box.h / cell_)));
    const float sigmaScale = std::max(style.blobScale, 0.05f) / cell_;

    // The part of the grid that the drops reach.
    int bx0 = gridW, by0 = gridH, bx1 = -1, by1 = -1;
    for (DeviceDrop& d : device_) {
        d.x = (d.x - box.x) / cell_ - 0.5f;  // grid units, cell centres on integers
        d.y = (d.y - box.y) / cell_ - 0.5f;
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
    if (bx1 - bx0 < 1 || by1 - by0 < 1) return false;
    bx0_ = bx0;
    by0_ = by0;
    bw_ = bx1 - bx0 + 1;
    bh_ = by1 - by0 + 1;
    // The colour cells round the reached part, at least two each way for the interpolation.
    cx0_ = int(std::floor((float(bx0) - kCoarseCentre) / float(K)));
    cy0_ = int(std::floor((float(by0) - kCoarseCentre) / float(K)));
    cw_ = std::max(2, int(std::floor((float(bx1) - kCoarseCentre) / float(K))) + 2 - cx0_);
    ch_ = std::max(2, int(std::floor((float(by1) - kCoarseCentre) / float(K))) + 2 - cy0_);
    return true;
}

void LiquidSurface::Splat() {
    const size_t cells = size_t(bw_) * size_t(bh_);
    density_.assign(cells, 0.0f);
    const size_t coarse = size_t(cw_) * size_t(ch_);
    wide_.assign(coarse * 5, 0.0f);
    const float sigmaScale = std::max(style.blobScale, 0.05f) / cell_;
    const float wideScale = std::max(style.colourScale, 0.05f) / (cell_ * float(K));
    const int bx1 = bx0_ + bw_ - 1, by1 = by0_ + bh_ - 1;

    // The Gaussian is separable, so each drop costs one multiply-add per cell it touches.
    for (const DeviceDrop& d : device_) {
        float sigma = d.r * sigmaScale;
        float reach = std::min(kReach * sigma, 128.0f);
        int x0 = std::max(bx0_, int(std::ceil(d.x - reach))), x1 = std::min(bx1, int(std::floor(d.x + reach)));
        int y0 = std::max(by0_, int(std::ceil(d.y - reach))), y1 = std::min(by1, int(std::floor(d.y + reach)));
        if (x1 < x0 || y1 < y0) continue;
        float inv = -0.5f / (sigma * sigma);
        const int n = x1 - x0 + 1;
        wx_.resize(size_t(n));
        for (int x = x0; x <= x1; ++x) wx_[x - x0] = std::exp(float(x - d.x) * float(x - d.x) * inv);
        const float* __restrict wx = wx_.data();
        for (int y = y0; y <= y1; ++y) {
            const float wy = std::exp(float(y - d.y) * float(y - d.y) * inv);
            float* __restrict f = density_.data() + size_t(y - by0_) * size_t(bw_) + size_t(x0 - bx0_);
            for (int i = 0; i < n; ++i) f[i] += wx[i] * wy;
        }
    }
    // The colours on their coarser grid, each drop wider.
    for (const DeviceDrop& d : device_) {
        const float sigma = d.r * wideScale;
        const float reach = std::min(kReach * sigma, 64.0f);
        const float cx = (d.x - kCoarseCentre) / float(K) - float(cx0_);
        const float cy = (d.y - kCoarseCentre) / float(K) - float(cy0_);
        int x0 = std::max(0, int(std::ceil(cx - reach))), x1 = std::min(cw_ - 1, int(std::floor(cx + reach)));
        int y0 = std::max(0, int(std::ceil(cy - reach))), y1 = std::min(ch_ - 1, int(std::floor(cy + reach)));
        if (x1 < x0 || y1 < y0) continue;
        const float inv = -0.5f / (sigma * sigma);
        const int n = x1 - x0 + 1;
        wx_.resize(size_t(n));
        for (int x = x0; x <= x1; ++x) wx_[x - x0] = std::exp(float(x - cx) * float(x - cx) * inv);
        for (int y = y0; y <= y1; ++y) {
            const float wy = std::exp(float(y - cy) * float(y - cy) * inv);
            const float v[5] = {wy, d.cr * wy, d.cg * wy, d.cb * wy, d.ca * wy};
            float* __restrict f = wide_.data() + (size_t(y) * size_t(cw_) + size_t(x0)) * 5;
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < 5; ++k) f[i * 5 + k] += wx_[size_t(i)] * v[k];
        }
    }
    lastCells_ = int(cells);
}

void LiquidSurface::Fill() {
    const float threshold = std::max(style.threshold, 1e-4f);
    const size_t coarse = size_t(cw_) * size_t(ch_);
    // A colour cell is liquid through and through when the least density over its cells passes
    // the threshold; one partly outside the reached part is not.
    full_.assign(coarse, 0.0f);
    for (int cy = 0; cy < ch_; ++cy)
        for (int cx = 0; cx < cw_; ++cx) {
            const int fx0 = (cx0_ + cx) * K - bx0_, fy0 = (cy0_ + cy) * K - by0_;
            if (fx0 < 0 || fy0 < 0 || fx0 + K > bw_ || fy0 + K > bh_) continue;
            float least = density_[size_t(fy0) * size_t(bw_) + size_t(fx0)];
            for (int y = 0; y < K; ++y) {
                const float* row = density_.data() + size_t(fy0 + y) * size_t(bw_) + size_t(fx0);
                for (int x = 0; x < K; ++x) least = std::min(least, row[x]);
            }
            full_[size_t(cy) * size_t(cw_) + size_t(cx)] = least;
        }

    // A cell that is not is closed in when, looking along each of eight directions, liquid through
    // and through comes within the reach: it takes the mean colour of what it sees.
    fill_.assign(coarse * 5, 0.0f);
    const int reach = FillSteps();
    if (reach < 1) return;
    static constexpr int kDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    for (int cy = 1; cy + 1 < ch_; ++cy)
        for (int cx = 1; cx + 1 < cw_; ++cx) {
            const size_t at = size_t(cy) * size_t(cw_) + size_t(cx);
            if (full_[at] >= threshold) continue;
            float sum[5] = {0, 0, 0, 0, 0};
            bool closed = true;
            for (const auto& d : kDirections) {
                // Diagonal steps are longer: fewer of them for the same reach.
                const int steps = d[0] != 0 && d[1] != 0 ? (reach * 5 + 6) / 7 : reach;
                bool hit = false;
                for (int s = 1; s <= steps && !hit; ++s) {
                    const int x = cx + d[0] * s, y = cy + d[1] * s;
                    if (x < 0 || y < 0 || x >= cw_ || y >= ch_) break;
                    const size_t j = size_t(y) * size_t(cw_) + size_t(x);
                    if (full_[j] < threshold) continue;
                    hit = true;
                    const float* w = wide_.data() + j * 5;
                    const float inv = w[0] > 1e-12f ? 1.0f / w[0] : 0.0f;
                    for (int k = 1; k < 5; ++k) sum[k] += w[k] * inv;
                }
                if (!hit) {
                    closed = false;
                    break;
                }
            }
            if (!closed) continue;
            float* f = fill_.data() + at * 5;
            f[0] = 1.0f;
            for (int k = 1; k < 5; ++k) f[k] = sum[k] / 8.0f;
        }
}

void LiquidSurface::Combine() {
    const float threshold = std::max(style.threshold, 1e-4f);
    const float solid = threshold * 1.5f;
    const size_t cells = size_t(bw_) * size_t(bh_);
    const size_t coarse = size_t(cw_) * size_t(ch_);
    // Each colour cell's own colour once, so a density cell interpolates four values, not ten.
    coarseColour_.resize(coarse);
    for (size_t j = 0; j < coarse; ++j) {
        const float* w = wide_.data() + j * 5;
        const float inv = w[0] > 1e-12f ? 1.0f / w[0] : 0.0f;
        Rgba c{w[1] * inv, w[2] * inv, w[3] * inv, translucent_ ? w[4] * inv : 1.0f};
        const float* f = fill_.data() + j * 5;
        // A filled cell takes the colour it saw around it.
        if (f[0] > 0.0f) c = {f[1], f[2], f[3], translucent_ ? f[4] : 1.0f};
        coarseColour_[j] = c;
    }
    field_.resize(cells);
    colour_.resize(cells);
    const float clear = threshold * 1e-3f;
    // Density cells in the rows and columns of one quad of colour cells share its four corners: a
    // quad with nothing filled and one colour at its corners (most of a one-colour drink) copies
    // the density and the colour without interpolating.
    auto sameColour = [](const Rgba& a, const Rgba& b) {
        return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
               std::abs(a.a - b.a) < 1e-4f;
    };
    auto coarseAt = [&](int fine, int origin, int count) {
        const float g = (float(fine) - kCoarseCentre) / float(K) - float(origin);
        const int q = std::clamp(int(std::floor(g)), 0, count - 2);
        return std::pair<int, float>(q, std::clamp(g - float(q), 0.0f, 1.0f));
    };
    for (int y = 0; y < bh_; ++y) {
        const auto [qy, fy] = coarseAt(by0_ + y, cy0_, ch_);
        int x = 0;
        while (x < bw_) {
            const int qx = coarseAt(bx0_ + x, cx0_, cw_).first;
            // The density cells of this row that fall in quad qx.
            int xe = x + 1;
            while (xe < bw_ && coarseAt(bx0_ + xe, cx0_, cw_).first == qx) ++xe;
            const size_t i00 = size_t(qy) * size_t(cw_) + size_t(qx), i01 = i00 + 1, i10 = i00 + size_t(cw_),
                         i11 = i10 + 1;
            const float f00 = fill_[i00 * 5], f01 = fill_[i01 * 5], f10 = fill_[i10 * 5], f11 = fill_[i11 * 5];
            const Rgba &c00 = coarseColour_[i00], &c01 = coarseColour_[i01], &c10 = coarseColour_[i10],
                       &c11 = coarseColour_[i11];
            const size_t row = size_t(y) * size_t(bw_);
            if (f00 + f01 + f10 + f11 == 0.0f && sameColour(c00, c01) && sameColour(c00, c10) &&
                sameColour(c00, c11)) {
                std::copy(density_.begin() + long(row + size_t(x)), density_.begin() + long(row + size_t(xe)),
                          field_.begin() + long(row + size_t(x)));
                std::fill(colour_.begin() + long(row + size_t(x)), colour_.begin() + long(row + size_t(xe)), c00);
                x = xe;
                continue;
            }
            for (; x < xe; ++x) {
                const float fx = coarseAt(bx0_ + x, cx0_, cw_).second;
                const float w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy), w10 = (1 - fx) * fy, w11 = fx * fy;
                const size_t i = row + size_t(x);
                // Filled where the filled cells around outweigh the others: never past a cell that
                // is liquid through and through, so the outline stays the density's own.
                const float filled =
                    std::clamp(2.0f * (f00 * w00 + f01 * w01 + f10 * w10 + f11 * w11) - 1.0f, 0.0f, 1.0f);
                const float d = std::max(density_[i], solid * filled);
                field_[i] = d;
                if (d < clear) continue;  // never shown, and too faint to tint a neighbour
                // Interpolated by weight, so an empty corner does not pull the colour towards black.
                const float u00 = std::max(w00 * wide_[i00 * 5], w00 * f00),
                            u01 = std::max(w01 * wide_[i01 * 5], w01 * f01),
                            u10 = std::max(w10 * wide_[i10 * 5], w10 * f10),
                            u11 = std::max(w11 * wide_[i11 * 5], w11 * f11);
                const float sum = u00 + u01 + u10 + u11;
                const float inv = sum > 1e-12f ? 1.0f / sum : 0.0f;
                colour_[i] = {(c00.r * u00 + c01.r * u01 + c10.r * u10 + c11.r * u11) * inv,
                              (c00.g * u00 + c01.g * u01 + c10.g * u10 + c11.g * u11) * inv,
                              (c00.b * u00 + c01.b * u01 + c10.b * u10 + c11.b * u11) * inv,
                              (c00.a * u00 + c01.a * u01 + c10.a * u10 + c11.a * u11) * inv};
            }
        }
    }
}

bool LiquidSurface::EnsureTexture(int w, int h, bool perPixel) {
    if (texture_ && texW_ == w && texH_ == h && texturePerPixel_ == perPixel) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texW_ = w;
    texH_ = h;
    texturePerPixel_ = perPixel;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, perPixel ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return true;
}

void LiquidSurface::DrawPixels(const Letterbox& box) {
    // Cut at device resolution, one texel per pixel, so the edge is anti-aliased over about one
    // pixel and the texture is drawn without scaling. Between cell centres the field is
    // interpolated bilinearly; most quads of four cells are deep inside one colour and are filled
    // without any per-pixel work.
    const int texW = std::max(1, int(std::ceil(box.w))), texH = std::max(1, int(std::ceil(box.h)));
    if (!EnsureTexture(texW, texH, true)) return;
    const float cell = cell_;
    const int bx0 = bx0_, by0 = by0_, bw = bw_, bh = bh_;
    int px0 = 0, py0 = 0, pw = 0, ph = 0;
    if (!PixelSpan(box, px0, py0, pw, ph)) return;

    const float threshold = std::max(style.threshold, 1e-4f);
    const float rim = std::clamp(style.rimShade, 0.0f, 1.0f);
    const float solid = threshold * 1.5f;  // from here on: fully covered, no rim shade
    const float minSlope = threshold * std::max(style.edge, 0.01f) / cell;
    // Far enough below the threshold that the one-pixel ramp cannot reach: clear. A quad whose
    // four corners are all below shows nothing (interpolation never exceeds the corners).
    const float clearBelow = threshold * 0.5f;
    const float* field = field_.data();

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
    // The texture is drawn in bands of rows, each only as wide as the liquid in it: blending
    // clear pixels costs as much as blending liquid.
    constexpr int kBand = 16;
    int bandLeft = pw, bandRight = 0, bandTop = 0;
    auto drawBand = [&](int bottom) {
        if (bandRight > bandLeft) {
            SDL_Rect src{px0 + bandLeft, py0 + bandTop, bandRight - bandLeft, bottom - bandTop};
            SDL_Rect dst{int(std::lround(box.x)) + src.x, int(std::lround(box.y)) + src.y, src.w, src.h};
            bands_.push_back({src, dst});
        }
        bandLeft = pw;
        bandRight = 0;
        bandTop = bottom;
    };
    bands_.clear();
    int rowLeft = pw, rowRight = 0;
    for (int y = 0; y < ph; ++y) {
        if (y - bandTop == kBand) drawBand(y);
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
                float lo = field[i[0]], hi = lo;
                for (size_t k : i) {
                    lo = std::min(lo, field[k]);
                    hi = std::max(hi, field[k]);
                }
                Kind kind = hi <= clearBelow ? Empty : lo >= solid ? Inside : Edge;
                if (kind == Inside) {
                    const Rgba& c = colour_[i[0]];
                    bool flat = true;
                    for (size_t k : i) {
                        const Rgba& o = colour_[k];
                        flat = flat && std::abs(o.r - c.r) < kFlat && std::abs(o.g - c.g) < kFlat &&
                               std::abs(o.b - c.b) < kFlat && std::abs(o.a - c.a) < kFlat;
                    }
                    if (flat) {
                        kind = Flat;
                        quadColour_[qx] =
                            (Channel(c.a) << 24) | (Channel(c.r) << 16) | (Channel(c.g) << 8) | Channel(c.b);
                    }
                }
                quadKind_[qx] = kind;
            }
            rowLeft = pw;
            rowRight = 0;
            for (int qx = 0; qx + 1 < bw; ++qx)
                if (quadKind_[qx] != Empty && quadStart_[qx] < quadStart_[qx + 1]) {
                    rowLeft = std::min(rowLeft, quadStart_[qx]);
                    rowRight = std::max(rowRight, quadStart_[qx + 1]);
                }
        }
        bandLeft = std::min(bandLeft, rowLeft);
        bandRight = std::max(bandRight, rowRight);
        for (int qx = 0; qx + 1 < bw; ++qx) {
            const int xs = quadStart_[qx];
            int xe = quadStart_[qx + 1];
            if (xs >= xe) continue;
            const Kind kind = Kind(quadKind_[qx]);
            if (kind == Empty || kind == Flat) {
                // A run of clear quads, or of quads of one colour, is one fill.
                const uint32_t value = kind == Empty ? 0u : quadColour_[qx];
                while (qx + 2 < bw && quadKind_[qx + 1] == kind && (kind == Empty || quadColour_[qx + 1] == value)) {
                    ++qx;
                    xe = quadStart_[qx + 1];
                }
                std::fill(out + xs, out + xe, value);
                continue;
            }
            const size_t i00 = r0 + qx, i01 = i00 + 1, i10 = r1 + qx, i11 = i10 + 1;
            const Rgba &c00 = colour_[i00], &c01 = colour_[i01], &c10 = colour_[i10], &c11 = colour_[i11];
            const float d00 = field[i00], d01 = field[i01], d10 = field[i10], d11 = field[i11];
            for (int x = xs; x < xe; ++x) {
                const float fx = columnWeight_[x];
                const float w00 = (1 - fx) * (1 - fy), w01 = fx * (1 - fy), w10 = (1 - fx) * fy,
                            w11 = fx * fy;
                float shade = 1.0f, coverage = 1.0f;
                if (kind == Edge) {
                    const float d = d00 * w00 + d01 * w01 + d10 * w10 + d11 * w11;
                    if (d <= clearBelow) {
                        out[x] = 0;
                        continue;
                    }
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
                    shade = rim + (1.0f - rim) * Smoothstep(threshold, solid, d);
                }
                const float r = (c00.r * w00 + c01.r * w01 + c10.r * w10 + c11.r * w11) * shade;
                const float g = (c00.g * w00 + c01.g * w01 + c10.g * w10 + c11.g * w11) * shade;
                const float b = (c00.b * w00 + c01.b * w01 + c10.b * w10 + c11.b * w11) * shade;
                const float a = c00.a * w00 + c01.a * w01 + c10.a * w10 + c11.a * w11;
                out[x] = (Channel(coverage * a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
            }
        }
    }
    drawBand(ph);
    SDL_UnlockTexture(texture_);
    lastUploadBytes_ = size_t(pw) * size_t(ph) * 4;
    for (const auto& [src, dst] : bands_) SDL_RenderCopy(renderer_, texture_, &src, &dst);
}

void LiquidSurface::DrawCells(const Letterbox& box) {
    // One texel per cell of the whole grid, so the texture keeps its size while the drops move;
    // only the reached part is written and drawn.
    const int gridW = std::max(1, int(std::ceil(box.w / cell_))),
              gridH = std::max(1, int(std::ceil(box.h / cell_)));
    if (!EnsureTexture(gridW, gridH, false)) return;
    const float threshold = std::max(style.threshold, 1e-4f);
    const float rim = std::clamp(style.rimShade, 0.0f, 1.0f);
    const float solid = threshold * 1.5f;
    const float minSlope = threshold * std::max(style.edge, 0.01f);
    const int bw = bw_, bh = bh_;
    const float* field = field_.data();

    SDL_Rect lockRect{bx0_, by0_, bw, bh};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &lockRect, &pixels, &pitch) != 0) return;
    auto* base = static_cast<uint8_t*>(pixels);
    for (int y = 0; y < bh; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(base + size_t(pitch) * size_t(y));
        const float* row = field + size_t(y) * size_t(bw);
        const Rgba* colours = colour_.data() + size_t(y) * size_t(bw);
        for (int x = 0; x < bw; ++x) {
            const float* f = row + x;
            const float d = f[0];
            float coverage = 1.0f;
            if (d < solid) {
                // The slope per cell from the neighbours, so the edge ramps over about one cell.
                const float l = x > 0 ? f[-1] : d, r = x + 1 < bw ? f[1] : d;
                const float u = y > 0 ? f[-bw] : d, dn = y + 1 < bh ? f[bw] : d;
                const float sx = 0.5f * (r - l), sy = 0.5f * (dn - u);
                const float slope = std::max(std::sqrt(sx * sx + sy * sy), minSlope);
                // Twice as steep as one cell: the filter between texels widens it again, and this
                // comes closest to the per-pixel edge.
                coverage = std::clamp((d - threshold) / slope * 2.0f + 0.5f, 0.0f, 1.0f);
            }
            const float shade = rim + (1.0f - rim) * Smoothstep(threshold, solid, d);
            const Rgba& c = colours[x];
            // A clear cell keeps its colour, so the filter does not pull a dark fringe into the edge.
            out[x] = (Channel(coverage * c.a) << 24) | (Channel(c.r * shade) << 16) |
                     (Channel(c.g * shade) << 8) | Channel(c.b * shade);
        }
    }
    SDL_UnlockTexture(texture_);
    lastUploadBytes_ = size_t(bw) * size_t(bh) * 4;
    SDL_Rect src{bx0_, by0_, bw, bh};
    SDL_FRect dst{box.x + float(bx0_) * cell_, box.y + float(by0_) * cell_, float(bw) * cell_,
                  float(bh) * cell_};
    SDL_RenderCopyF(renderer_, texture_, &src, &dst);
}

}  // namespace sip
