/*
 * Checks the way from SVG text to collider polygon, first through the library and then through the
 * command-line tool. The fixture tests go through Outline, which renders at four pixels per
 * picture unit, traces, simplifies and converts to world units of 100 picture units. Expected
 * coordinates are therefore in world units, with the picture's centre as origin and y up.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AlphaOutline.h"

namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(SIP_SOURCE_DIR) + "/tests/tools/fixtures/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The collider the tool would print for a fixture, in world units.
std::vector<glm::vec2> Outline(const std::string& name, int threshold = 128, float tolerance = 0.01f) {
    std::string error;
    auto image = tools::RenderAlpha(Fixture(name), 4.0, &error);
    // A helper that returns a value cannot use ASSERT, so a failed render is recorded and an empty
    // outline goes back.
    EXPECT_TRUE(image) << name << ": " << error;
    if (!image) return {};
    auto outline = tools::TraceOutline(*image, threshold);
    // The tolerance arrives in world units but the trace is in pixels: 0.01 * 100 * 4 = 4 pixels.
    outline = tools::SimplifyClosed(outline, tolerance * 100.0f * 4.0f);
    return tools::ToWorld(outline, *image, 100.0f);
}

float Distance(glm::vec2 a, glm::vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(AlphaOutline, TracedCornersMatchTheShapes) {
    struct Case {
        const char* fixture;
        std::vector<glm::vec2> corners;
    } cases[] = {
        {"rectangle.svg", {{-0.6f, -0.3f}, {0.6f, -0.3f}, {0.6f, 0.3f}, {-0.6f, 0.3f}}},
        {"triangle.svg", {{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.0f, 0.4f}}},
    };
    for (auto& c : cases) {
        const auto points = Outline(c.fixture);
        // Equal counts plus a nearby point for each corner pin the shape down without fixing where
        // the trace starts.
        ASSERT_EQ(points.size(), c.corners.size()) << c.fixture;
        for (glm::vec2 corner : c.corners) {
            float nearest = 1e9f;
            for (glm::vec2 p : points) nearest = std::min(nearest, Distance(p, corner));
            EXPECT_LT(nearest, 0.02f) << c.fixture << " corner " << corner.x << ", " << corner.y;
        }
        // Counter-clockwise with y up, as the art's hand-made polygons are.
        double area = 0.0;
        for (size_t i = 0; i < points.size(); ++i) {
            const glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
            area += double(a.x) * b.y - double(b.x) * a.y;
        }
        EXPECT_GT(area, 0.0) << c.fixture;
    }
}

TEST(AlphaOutline, KeepsTheOuterBoundaryOfTheLargestShape) {
    // A ring (outer radius 0.35 round (-0.1, 0)) with a hole, and a small square in a corner.
    const auto points = Outline("ring_and_dot.svg");
    // An empty outline would pass the loop below unchecked, so a minimum count comes first.
    ASSERT_GE(points.size(), 8u);
    for (glm::vec2 p : points) EXPECT_NEAR(Distance(p, {-0.1f, 0.0f}), 0.35f, 0.02f) << p.x << ", " << p.y;
}

TEST(AlphaOutline, TheThresholdDecidesWhatCounts) {
    // The square is drawn at 30% alpha (about 77 of 255).
    EXPECT_EQ(Outline("faint.svg", 128).size(), 0u);
    const auto points = Outline("faint.svg", 50);
    EXPECT_EQ(points.size(), 4u);
    for (glm::vec2 p : points) {
        // fabs folds the four corners of the centred square onto (0.15, 0.15).
        EXPECT_NEAR(std::fabs(p.x), 0.15f, 0.01f);
        EXPECT_NEAR(std::fabs(p.y), 0.15f, 0.01f);
    }
}

TEST(AlphaOutline, SimplifyDropsOnlyPointsWithinTheTolerance) {
    // A square with a bump of height 1 in the middle of its bottom side.
    const std::vector<glm::vec2> bumped{{0, 0}, {4, 0}, {5, 1}, {6, 0}, {10, 0}, {10, 10}, {0, 10}};
    // At 1.5 the bump (5, 1), 1 away from the bottom side, goes together with (4, 0) and (6, 0).
    // At 0.5 it stays, and so do its neighbours, now about 0.78 from the lines that lead to it.
    struct Case {
        float tolerance;
        size_t points;
    } cases[] = {{0.5f, 7}, {1.5f, 4}, {0.0f, 7}};
    for (auto& c : cases)
        EXPECT_EQ(tools::SimplifyClosed(bumped, c.tolerance).size(), c.points) << c.tolerance;
    // Three points come back unchanged however large the tolerance.
    const std::vector<glm::vec2> triangle{{0, 0}, {1, 0}, {0, 1}};
    EXPECT_EQ(tools::SimplifyClosed(triangle, 100.0f), triangle);
}

TEST(AlphaOutline, RefusesWhatIsNotAUsablePicture) {
    struct Case {
        const char* what;
        std::string svg;
        double scale;
    } cases[] = {
        {"not SVG", "hello", 4.0},
        {"no size", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", 4.0},
        {"huge", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"10\"/>", 1.0},
        {"zero scale", Fixture("rectangle.svg"), 0.0},
    };
    // The last case is a good picture, so only its zero scale can be the reason to refuse it.
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(tools::RenderAlpha(c.svg, c.scale, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(AlphaOutline, TheToolPrintsTheColliderAsTheArtWritesIt) {
    const std::string command = std::string(SIP_TEST_BINARY_DIR) + "/tools/autopolygon " + SIP_SOURCE_DIR +
                                "/tests/tools/fixtures/rectangle.svg --tolerance 0.02";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_TRUE(out);
    std::array<char, 512> buffer{};
    std::string text;
    while (fgets(buffer.data(), int(buffer.size()), out)) text += buffer.data();
    EXPECT_EQ(pclose(out), 0);
    // The exact text also fixes the start at the top-left corner and the first side running down.
    EXPECT_EQ(text,
              "{\"shape\": \"polygon\", \"points\": [[-0.6, 0.3], [-0.6, -0.3], [0.6, -0.3], [0.6, 0.3]]}\n");
}

}  // namespace
