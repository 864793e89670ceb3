/*
 * Runs each SVG text through two readers, one that parses at once and one that may put parsing off
 * until the first draw, and requires the same outcome from both. The table pairs plain documents,
 * which may wait, with ones that must be parsed at once or must fail. For texts that read, both
 * results are drawn to surfaces of equal size and compared byte by byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/render/SvgRaster.h"

using namespace sip;

namespace {

// Placed between string literals, which the compiler joins into one text. The case without a
// namespace leaves it out on purpose, as the namespace is what it tests.
#define SVG_NS "xmlns=\"http://www.w3.org/2000/svg\""

// The flag is false both for texts that are parsed straight away and for texts that fail to read,
// so it does not tell these two apart.
struct Case {
    const char* what;
    const char* text;
    bool onDraw;  // only checked now, read by librsvg when first drawn
};

// A picture read on draw must give what reading it at once gives: the same size, the same failure
// and error text, the same pixels.
const Case kCases[] = {
    {"plain size",
     "<svg " SVG_NS " width=\"40\" height=\"20\"><rect width=\"20\" height=\"20\" fill=\"red\"/></svg>",
     true},
    {"pixels and fractions",
     "<svg " SVG_NS " width=\"40px\" height=\"20.5px\"><circle r=\"9\" cx=\"10\" cy=\"10\"/></svg>", true},
    {"after an XML declaration",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg " SVG_NS " width=\"8\" height=\"8\"><rect width=\"4\" "
     "height=\"8\" fill=\"blue\"/></svg>",
     true},
    {"view box only", "<svg " SVG_NS " viewBox=\"0 0 30 10\"><rect width=\"15\" height=\"10\"/></svg>",
     false},
    {"units", "<svg " SVG_NS " width=\"0.5in\" height=\"1cm\"><rect width=\"9\" height=\"9\"/></svg>", false},
    {"percentages", "<svg " SVG_NS " width=\"100%\" height=\"50%\" viewBox=\"0 0 8 8\"/>", false},
    {"exponent", "<svg " SVG_NS " width=\"1e1\" height=\"10\"><rect width=\"5\" height=\"5\"/></svg>", false},
    // (No entity declared: librsvg 2.54 leaks the value of each.)
    {"DOCTYPE",
     "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">"
     "<svg " SVG_NS " width=\"6\" height=\"6\"><rect width=\"6\" height=\"3\" fill=\"lime\"/></svg>",
     false},
    {"style sheet instruction",
     "<?xml-stylesheet type=\"text/css\" href=\"missing.css\"?><svg " SVG_NS " width=\"6\" height=\"6\"/>",
     false},
    {"inclusion",
     "<svg " SVG_NS " xmlns:xi=\"http://www.w3.org/2001/XInclude\" width=\"6\" height=\"6\"><xi:include "
     "href=\"missing.svg\"/></svg>",
     false},
    {"truncated",
     "<svg " SVG_NS " width=\"100\" height=\"100\"><rect x=\"0\" y=\"0\" width=\"50\" fill=\"red\"", false},
    {"unclosed root", "<svg " SVG_NS " width=\"10\" height=\"10\"><rect width=\"5\" height=\"5\"/>", false},
    {"no SVG namespace", "<svg width=\"10\" height=\"10\"><rect width=\"5\" height=\"5\"/></svg>", false},
    {"another root", "<html " SVG_NS " width=\"10\" height=\"10\"/>", false},
    {"zero width", "<svg " SVG_NS " width=\"0\" height=\"10\"/>", false},
    {"no size at all", "<svg " SVG_NS "/>", false},
    {"empty", "", false},
    {"not XML", "width=\"10\" height=\"10\"", false},
};

TEST(SvgRaster, ReadOnDrawAgreesWithReadingAtOnce) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Both sizes start at -1, a value no picture has, so a reader that leaves its size unset
        // differs from one that fills it in.
        glm::vec2 nowSize{-1.0f}, laterSize{-1.0f};
        std::string nowError, laterError;
        auto now = SvgRaster::Read(c.text, std::strlen(c.text), &nowSize, &nowError);
        auto later = SvgRaster::ReadOnDraw(c.text, &laterSize, &laterError);
        // Stops the whole test on a mismatch, since the code below uses both pointers once the
        // first is known to be good.
        ASSERT_EQ(bool(later), bool(now)) << nowError << " / " << laterError;
        EXPECT_EQ(laterError, nowError);
        if (!now) {
            EXPECT_FALSE(c.onDraw) << "a case read on draw must read";
            continue;
        }
        EXPECT_EQ(laterSize, nowSize);
        // Checked before any drawing, because Draw makes the deferred reader parse and the
        // difference would be gone.
        EXPECT_EQ(!later->parsed(), c.onDraw);

        // Twice the picture's size, rounded to the nearest pixel: 40 x 20.5 becomes 80 x 41.
        const int w = int(nowSize.x * 2.0f + 0.5f), h = int(nowSize.y * 2.0f + 0.5f);
        SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(a && b);
        std::string drawError;
        EXPECT_TRUE(now->Draw(a, RasterSource::Fit::Sharp, &drawError)) << drawError;
        EXPECT_TRUE(later->Draw(b, RasterSource::Fit::Sharp, &drawError)) << drawError;
        EXPECT_TRUE(later->parsed());
        // Rows are compared one at a time over w * 4 bytes, which leaves out any padding at the
        // end of a row, where the contents mean nothing.
        for (int y = 0; y < h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch,
                                  static_cast<char*>(b->pixels) + y * b->pitch, size_t(w) * 4),
                      0)
                << "row " << y;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}

}  // namespace
