/*
 * Turns the alpha channel of a rendered SVG into a collider polygon. RenderAlpha produces the
 * pixels, TraceOutline walks the borders of the opaque areas and keeps the largest outer one,
 * SimplifyClosed thins it, ToWorld converts it and PolygonJson prints it. Outlines are lists of
 * pixel corners with y down, so coordinates run from 0 to the full width or height, until ToWorld
 * flips y and so makes them counter-clockwise. An image with nothing above the threshold gives an
 * empty list, which the later steps accept.
 */
#include "AlphaOutline.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "engine/render/SvgRaster.h"

namespace tools {

// On failure the reason is written through error, which must not be null. The unrounded picture
// size is kept beside the pixel size so that ToWorld can undo the rounding.
std::optional<AlphaImage> RenderAlpha(const std::string& svg, double scale, std::string* error) {
    glm::vec2 size{};
    std::unique_ptr<sip::SvgRaster> raster = sip::SvgRaster::Read(svg.data(), svg.size(), &size, error);
    if (!raster) return std::nullopt;
    const double w = size.x, h = size.y;
    // Kept well below what a picture of the game could need, so a broken size cannot eat memory.
    const double maxSide = 8192.0;
    // The negated comparison refuses a NaN scale along with zero and negative ones.
    if (!(scale > 0.0) || w * scale > maxSide || h * scale > maxSide) {
        *error = "the picture has no usable size";
        return std::nullopt;
    }
    AlphaImage image;
    image.pictureWidth = w;
    image.pictureHeight = h;
    // At least one pixel a side, which also keeps ToWorld from dividing by zero.
    image.width = std::max(1, int(std::lround(w * scale)));
    image.height = std::max(1, int(std::lround(h * scale)));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        *error = "out of memory";
        return std::nullopt;
    }
    if (!raster->Draw(surface, sip::RasterSource::Fit::Sharp, error)) {
        SDL_FreeSurface(surface);
        return std::nullopt;
    }
    image.alpha.resize(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        // Rows are pitch bytes apart, which may be more than width * 4, so each row is found by
        // bytes.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            size_t(y) * size_t(surface->pitch));
        for (int x = 0; x < image.width; ++x)
            image.alpha[size_t(y) * size_t(image.width) + size_t(x)] = row[x] >> 24;
    }
    SDL_FreeSurface(surface);
    return image;
}

namespace {

using Corner = std::pair<int, int>;

double SignedArea(const std::vector<glm::vec2>& loop) {
    double area = 0.0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const glm::vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    return area * 0.5;
}

// Keeps only the corners where the outline turns.
std::vector<glm::vec2> Corners(const std::vector<glm::vec2>& loop) {
    std::vector<glm::vec2> out;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 prev = loop[(i + n - 1) % n], p = loop[i], next = loop[(i + 1) % n];
        const glm::vec2 a = p - prev, b = next - p;
        // A zero cross product means straight on. Traced coordinates are whole numbers, so the
        // exact comparison works.
        if (a.x * b.y - a.y * b.x != 0.0f) out.push_back(p);
    }
    return out;
}

float DistanceToLine(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    const glm::vec2 ap = p - a;
    if (len == 0.0f) return std::sqrt(ap.x * ap.x + ap.y * ap.y);
    return std::fabs(d.x * ap.y - d.y * ap.x) / len;
}

// Douglas-Peucker over pts[first..last], whose ends the caller has already kept. The point
// farthest from the line between them is kept if it lies beyond the tolerance and splits the range
// in two; otherwise everything between the ends is dropped.
void Simplify(const std::vector<glm::vec2>& pts, size_t first, size_t last, float tolerance,
              std::vector<bool>& keep) {
    if (last <= first + 1) return;
    float worst = -1.0f;
    size_t index = first;
    for (size_t i = first + 1; i < last; ++i) {
        const float d = DistanceToLine(pts[i], pts[first], pts[last]);
        if (d > worst) {
            worst = d;
            index = i;
        }
    }
    if (worst <= tolerance) return;
    keep[index] = true;
    Simplify(pts, first, index, tolerance, keep);
    Simplify(pts, index, last, tolerance, keep);
}

}  // namespace

std::vector<glm::vec2> TraceOutline(const AlphaImage& image, int threshold) {
    // Pixels past the edge count as outside, so a shape touching the picture's border still gets a
    // closed outline. Alpha equal to the threshold is outside too.
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width && y < image.height && image.at(x, y) > threshold;
    };
    // Every pixel side between a shape pixel and the outside, directed so that each shape's outer
    // boundary runs the same way round and each hole's the other.
    std::multimap<Corner, Corner> steps;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!inside(x, y)) continue;
            // A lone pixel at (0, 0) gives (1, 0) to (0, 0) to (0, 1) to (1, 1) and back.
            if (!inside(x, y - 1)) steps.emplace(Corner{x + 1, y}, Corner{x, y});
            if (!inside(x - 1, y)) steps.emplace(Corner{x, y}, Corner{x, y + 1});
            if (!inside(x, y + 1)) steps.emplace(Corner{x, y + 1}, Corner{x + 1, y + 1});
            if (!inside(x + 1, y)) steps.emplace(Corner{x + 1, y + 1}, Corner{x + 1, y});
        }
    }
    std::vector<glm::vec2> best;
    double bestArea = 0.0;
    while (!steps.empty()) {
        // The map is sorted by x, then y, so a loop starts at its leftmost, then topmost corner.
        auto it = steps.begin();
        const Corner start = it->first;
        Corner at = it->second;
        Corner from = start;
        steps.erase(it);
        std::vector<glm::vec2> loop{glm::vec2(float(start.first), float(start.second))};
        while (at != start) {
            loop.push_back(glm::vec2(float(at.first), float(at.second)));
            auto [lo, hi] = steps.equal_range(at);
            if (lo == hi) break;  // cannot happen on a closed boundary; stop rather than loop
            // Where two shapes touch only at a corner, take the turn that keeps them apart.
            auto pick = lo;
            const int dx = at.first - from.first, dy = at.second - from.second;
            for (auto c = lo; c != hi; ++c) {
                const int ex = c->second.first - at.first, ey = c->second.second - at.second;
                // With pixels (0, 0) and (1, 1) filled, arriving at corner (1, 1) from (0, 1)
                // makes the exit to (1, 0) give -1, which stays on the first pixel, and the exit
                // to (1, 2) give +1.
                if (dx * ey - dy * ex < 0) pick = c;
            }
            from = at;
            at = pick->second;
            steps.erase(pick);
        }
        // Outer boundaries run one way, holes the other: in image coordinates outer ones come out
        // with negative signed area.
        const double area = -SignedArea(loop);
        // Holes come out negative and never pass; on a tie the loop found first stays.
        if (area > bestArea) {
            bestArea = area;
            best = std::move(loop);
        }
    }
    return Corners(best);
}

std::vector<glm::vec2> SimplifyClosed(const std::vector<glm::vec2>& outline, float tolerance) {
    if (outline.size() <= 3) return outline;
    // Split the loop at the point farthest from the first, then simplify both halves.
    size_t far = 0;
    float farDistance = -1.0f;
    for (size_t i = 1; i < outline.size(); ++i) {
        const glm::vec2 d = outline[i] - outline[0];
        const float dist = d.x * d.x + d.y * d.y;
        if (dist > farDistance) {
            farDistance = dist;
            far = i;
        }
    }
    std::vector<glm::vec2> pts = outline;
    // Repeating the first point lets the second half run back to the start as an open line; the
    // output loop leaves this copy out.
    pts.push_back(outline[0]);
    std::vector<bool> keep(pts.size(), false);
    keep[0] = keep[far] = true;
    Simplify(pts, 0, far, tolerance, keep);
    Simplify(pts, far, pts.size() - 1, tolerance, keep);
    std::vector<glm::vec2> out;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (keep[i]) out.push_back(pts[i]);
    return out;
}

std::vector<glm::vec2> ToWorld(const std::vector<glm::vec2>& outline, const AlphaImage& image,
                               float pixelsPerUnit) {
    // A picture 100.1 wide at scale 4 has 400 pixels, so sx is 0.25025 and the right edge still
    // lands on 100.1.
    const double sx = image.pictureWidth / image.width, sy = image.pictureHeight / image.height;
    std::vector<glm::vec2> out;
    out.reserve(outline.size());
    for (glm::vec2 p : outline) {
        out.push_back(glm::vec2(float((p.x * sx - image.pictureWidth * 0.5) / pixelsPerUnit),
                                float((image.pictureHeight * 0.5 - p.y * sy) / pixelsPerUnit)));
    }
    return out;
}

std::string PolygonJson(const std::vector<glm::vec2>& points, int decimals) {
    // As short as the hand-written colliders: no trailing zeros and no "-0".
    auto number = [decimals](float v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, double(v));
        std::string s = buffer;
        // With three decimals 0.300 becomes 0.3, 1.000 becomes 1 and -0.0004 ends as -0, then 0.
        // Without a point nothing is trimmed, or 10 would turn into 1.
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        return s == "-0" ? std::string("0") : s;
    };
    std::string out = "{\"shape\": \"polygon\", \"points\": [";
    for (size_t i = 0; i < points.size(); ++i)
        out += (i ? ", [" : "[") + number(points[i].x) + ", " + number(points[i].y) + "]";
    return out + "]}";
}

}  // namespace tools
