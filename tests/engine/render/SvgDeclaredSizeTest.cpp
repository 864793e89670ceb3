#include <gtest/gtest.h>

#include <string>

#include "engine/render/SvgRaster.h"

namespace {

const std::string kOpen = "<svg xmlns=\"http://www.w3.org/2000/svg\" ";

// What a picture says of its size is read from its root alone.
TEST(SvgDeclaredSize, ReadsTheRootsSizeOrViewBox) {
    if (!sip::SvgRaster::Available()) GTEST_SKIP() << "this build reads no SVG";
    struct Case {
        std::string text;
        float w, h;           // 0: refused
        const char* error;  // part of the reason
    } cases[] = {
        {kOpen + "width=\"120\" height=\"80px\"><rect/></svg>", 120, 80, ""},
        {kOpen + "viewBox=\"-5 -5 300,200\"/>", 300, 200, ""},
        {kOpen + "width=\"2in\" height=\"1in\"/>", 180, 90, ""},  // librsvg counts 90 pixels an inch
        {kOpen + "><rect/></svg>", 0, 0, "declares no size"},
        {"<html/>", 0, 0, "not an SVG picture"},
        {"\x89PNG\r\n", 0, 0, "not an SVG picture"},
        {"", 0, 0, "not an SVG picture"},
    };
    for (const Case& c : cases) {
        glm::vec2 size{};
        std::string error;
        bool read = sip::SvgRaster::DeclaredSize(c.text, &size, &error);
        EXPECT_EQ(read, c.w > 0) << c.text << ": " << error;
        if (read) {
            EXPECT_FLOAT_EQ(size.x, c.w) << c.text;
            EXPECT_FLOAT_EQ(size.y, c.h) << c.text;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
        }
    }
}

// A picture that claims more than the limit a side is refused before anything is drawn.
TEST(SvgDeclaredSize, AHugePictureIsRefusedBeforeItIsDrawn) {
    if (!sip::SvgRaster::Available()) GTEST_SKIP() << "this build reads no SVG";
    for (const char* size : {"width=\"40000\" height=\"40000\"", "viewBox=\"0 0 40000 10\""}) {
        glm::vec2 pixels{};
        std::string error;
        EXPECT_EQ(sip::SvgRaster::ReadOnDraw(kOpen + size + "/>", &pixels, &error), nullptr) << size;
        EXPECT_NE(error.find("more than 16384 a side"), std::string::npos) << error;
    }
}

}  // namespace
