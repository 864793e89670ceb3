/*
 * Turns an outline into counter-clockwise convex pieces. Split first cleans the points, gives up
 * on a degenerate outline and fixes the winding, since the later corner and containment tests
 * assume counter-clockwise order. A small convex outline passes through whole; anything else is
 * cut by ear clipping.
 */
#include "engine/physics/PolygonSplitter.h"

#include <algorithm>
#include <cmath>

namespace sip {
namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn. (0,0), (1,0), (0,1) gives
// 1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

std::vector<glm::vec2> Clean(const std::vector<glm::vec2>& in) {
    std::vector<glm::vec2> pts;
    for (glm::vec2 p : in) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Compares with the last point kept, not the last one read.
        if (!pts.empty() && std::abs(p.x - pts.back().x) < 1e-6f && std::abs(p.y - pts.back().y) < 1e-6f)
            continue;
        pts.push_back(p);
    }
    // An outline may repeat its first point to close itself; the ring closes implicitly, so the
    // repeat goes.
    while (pts.size() > 1 && std::abs(pts.front().x - pts.back().x) < 1e-6f &&
           std::abs(pts.front().y - pts.back().y) < 1e-6f)
        pts.pop_back();
    // Collinear points add nothing and would make slivers.
    bool removed = true;
    // Each removal gives the neighbours a new corner, so the scan restarts until nothing is
    // removed.
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size(); ++i) {
            glm::vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
            // Dividing by the length of a-c makes the test roughly a distance from that line; the
            // floor avoids dividing by zero when a equals c.
            float scale = std::max(1e-12f, (std::abs(c.x - a.x) + std::abs(c.y - a.y)));
            if (std::abs(Cross(a, b, c)) / scale < 1e-6f) {
                pts.erase(pts.begin() + static_cast<long>(i));
                removed = true;
                break;
            }
        }
    }
    return pts;
}

}  // namespace

float PolygonSplitter::SignedArea(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

bool PolygonSplitter::IsConvex(const std::vector<glm::vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) <= 0.0f) return false;
    return true;
}

std::vector<std::vector<glm::vec2>> PolygonSplitter::Split(const std::vector<glm::vec2>& outline) {
    std::vector<glm::vec2> pts = Clean(outline);
    // Lobes of opposite winding can cancel to zero area, which also returns no pieces.
    if (pts.size() < 3 || std::abs(SignedArea(pts)) < 1e-9f) return {};
    if (SignedArea(pts) < 0.0f) std::reverse(pts.begin(), pts.end());
    if (pts.size() <= 8 && IsConvex(pts)) return {pts};

    std::vector<std::vector<glm::vec2>> out;
    std::vector<glm::vec2> ring = pts;
    // Each pass cuts one ear; a ring with no ear left (self-crossing input) stops the cutting.
    while (ring.size() > 3) {
        bool cut = false;
        size_t n = ring.size();
        for (size_t i = 0; i < n; ++i) {
            glm::vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            // A reflex or straight corner cannot be an ear.
            if (Cross(a, b, c) <= 0.0f) continue;
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                blocked = InTriangle(ring[j], a, b, c);
            }
            if (blocked) continue;
            out.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<long>(i));
            cut = true;
            break;
        }
        if (!cut) break;
    }
    // The last three points form the final piece: five points give two cuts plus this one.
    if (ring.size() == 3 && Cross(ring[0], ring[1], ring[2]) > 0.0f) out.push_back(ring);
    return out;
}

}  // namespace sip
