#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// A picture's alpha, one byte per pixel, rows from the top.
struct AlphaImage {
    int width = 0;
    int height = 0;
    double pictureWidth = 0.0;  // the picture's own size in pixels, before scaling
    double pictureHeight = 0.0;
    std::vector<uint8_t> alpha;

    uint8_t at(int x, int y) const { return alpha[size_t(y) * size_t(width) + size_t(x)]; }
};

// Renders an SVG picture `scale` times its own size. nullopt and `error` set when it cannot.
std::optional<AlphaImage> RenderAlpha(const std::string& svg, double scale, std::string* error);

// The outer boundary of the largest shape whose alpha is above `threshold` (0..255), as pixel
// corners in image coordinates (y down), the shape on the left of each step. Empty when nothing is.
std::vector<glm::vec2> TraceOutline(const AlphaImage& image, int threshold);

// Douglas-Peucker on a closed outline: drops points closer than `tolerance` to the simplified line.
std::vector<glm::vec2> SimplifyClosed(const std::vector<glm::vec2>& outline, float tolerance);

// From image pixels to world units, y up, relative to the picture's centre.
std::vector<glm::vec2> ToWorld(const std::vector<glm::vec2>& outline, const AlphaImage& image,
                               float pixelsPerUnit);

// {"shape": "polygon", "points": [[x, y], ...]} with `decimals` places.
std::string PolygonJson(const std::vector<glm::vec2>& points, int decimals);

}  // namespace tools
