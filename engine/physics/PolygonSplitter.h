#pragma once
#include <glm/vec2.hpp>
#include <vector>

namespace sip {

// Cuts a simple polygon into pieces Box2D accepts: the outline itself when it is convex with at
// most 8 points, triangles otherwise (ear clipping). Duplicate and collinear points are dropped;
// pieces come out counter-clockwise.
class PolygonSplitter {
  public:
    static std::vector<std::vector<glm::vec2>> Split(const std::vector<glm::vec2>& outline);
    static float SignedArea(const std::vector<glm::vec2>& points);
    static bool IsConvex(const std::vector<glm::vec2>& ccwPoints);
};

}  // namespace sip
