#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/render/PngArtManifest.h"
#include "engine/render/Sprite.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using sip::ArtSource;
using sip::Sprite;

namespace {

const fs::path kArt = fs::path(SIP_CONTENT_DIR) / "art";
const fs::path kArtPng = fs::path(SIP_SOURCE_DIR) / "tools" / "artpng" / "artpng.py";

// Shipped pictures that stress a rasteriser: clip paths, gradients, strokes of 2 and 3 SVG pixels,
// a big backdrop and an icon only kept at half density.
const std::vector<std::string> kPictures = {
    "boba/straws/straw_02.svg",         // clip path, long and thin
    "boba/dispenser/tap_one_tint.svg",  // clip path, gradient, thin strokes
    "boba/toppings/topping_05.svg",     // clip path, fractional size (87.4)
    "boba/toppings/topping_11.svg",     // gradient, a stroke of 2
    "juice/fruits/fruit_10.svg",        // clip path, gradient
    "backgrounds/background_1.svg",     // gradients over the whole screen
    "boba/cups/cup_01.svg",             // mostly transparent, thin highlights
    "boba/cups/cup_01_icon.svg",        // kept at 0.5 only: drawn small
    "ui/icon_star.svg",
};

// The build's folder of pre-rendered art where it makes one; else these pictures rendered by the
// same tool into a scratch folder.
const fs::path& PngFolder() {
#ifdef SIP_ART_PNG_DIR
    static const fs::path folder = SIP_ART_PNG_DIR;
#else
    static testsupport::ScratchDir scratch("artpng");
    static const fs::path folder = [] {
        std::string only;
        for (const std::string& p : kPictures) only += " " + p;
        std::ostringstream cmd;
        const std::string plan = (scratch / "plan.txt").string();
        cmd << "python3 " << kArtPng << " plan --art " << kArt << " --config " << kArt / "png.json"
            << " --only" << only << " > " << plan;
        EXPECT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
        std::ifstream lines(plan);
        for (std::string line; std::getline(lines, line);) {
            const std::string picture = line.substr(0, line.find(' '));
            const std::string base = (scratch.path() / picture.substr(0, picture.size() - 4)).string();
            const std::string render = "python3 " + kArtPng.string() + " render " +
                                       (kArt / picture).string() + " " + base + line.substr(line.find(' '));
            EXPECT_EQ(std::system(render.c_str()), 0) << render;
        }
        const std::string manifest = "python3 " + kArtPng.string() + " manifest --art " + kArt.string() +
                                     " --config " + (kArt / "png.json").string() + " --out " +
                                     scratch.path().string() + " --only" + only;
        EXPECT_EQ(std::system(manifest.c_str()), 0) << manifest;
        return scratch.path();
    }();
#endif
    return folder;
}

class PngArt : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = Sprite::artRoot();
        Sprite::SetArtRoot(kArt.string());
        Sprite::SetPngRoot(PngFolder().string());
    }
    void TearDown() override {
        Sprite::SetArtSource(ArtSource::Svg);
        Sprite::SetPngRoot("");
        Sprite::SetArtRoot(saved_);
        Sprite::ClearLibrary();
    }
    static std::shared_ptr<const Sprite> From(ArtSource source, const std::string& picture) {
        Sprite::SetArtSource(source);
        auto sprite = Sprite::Load(picture);
        Sprite::SetArtSource(ArtSource::Svg);
        return sprite;
    }
    std::string saved_;
};

struct Difference {
    double fraction = 0;  // of the pixels, how many differ by more than the tolerance
    double mean = 0;      // the mean of each pixel's largest channel difference
    int worst = 0;
};

// Compared premultiplied, as they look once blended: a nearly transparent pixel's colour barely
// shows, and its straight value is mostly rounding.
Difference Compare(const SDL_Surface* a, const SDL_Surface* b, int tolerance) {
    Difference d;
    int over = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            auto at = [&](const SDL_Surface* s) {
                return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
            };
            const uint32_t p = at(a), q = at(b);
            const int pa = int(p >> 24), qa = int(q >> 24);
            int worst = std::abs(pa - qa);
            for (int shift : {16, 8, 0}) {
                const int pc = int((p >> shift) & 0xFF) * pa / 255, qc = int((q >> shift) & 0xFF) * qa / 255;
                worst = std::max(worst, std::abs(pc - qc));
            }
            d.worst = std::max(d.worst, worst);
            d.mean += worst;
            if (worst > tolerance) ++over;
        }
    d.fraction = double(over) / double(a->w * a->h);
    d.mean /= double(a->w * a->h);
    return d;
}

}  // namespace

// Every drawn size up to the largest PNG: the PNG source's picture is the SVG source's. At a PNG's
// own size it is that PNG, pixel for pixel the same as the SVG drawn at that size. Averaged down from
// a larger one, edge pixels differ: cairo's antialiasing is not exact area coverage, so even a
// picture averaged down from eight times the size differs from one drawn at the size by up to
// about 30 of 255 on its edges (16% of the pixels of a 17x17 topping are edge). Away from the edges
// nothing may differ: a clip path ignored, a gradient lost, a colour or a half-pixel shift shows
// on far more than 1% of the pixels by more than 40.
TEST_F(PngArt, PngSourceDrawsWhatTheSvgSourceDraws) {
    // Device pixels per SVG pixel: item buttons (0.2 to 0.5), the UI (0.7, 0.84), the close camera
    // on screens 1920 (0.96), 2400 (1.2) and 3200 (1.6) pixels high, and the PNGs' own densities.
    const std::vector<float> densities = {0.2f, 0.35f, 0.5f,  0.7f, 0.84f, 0.96f,
                                          1.0f, 1.2f,  1.37f, 1.6f, 1.92f};
    std::string error;
    const auto manifest = sip::PngArtManifest::Read(PngFolder().string(), &error);
    ASSERT_EQ(error, "");
    for (const std::string& picture : kPictures) {
        SCOPED_TRACE(picture);
        auto svg = From(ArtSource::Svg, picture), png = From(ArtSource::Png, picture);
        ASSERT_FALSE(svg->placeholder());
        ASSERT_FALSE(png->placeholder());
        EXPECT_EQ(png->pixelSize(), svg->pixelSize());
        const auto* entry = manifest.Find(picture);
        ASSERT_TRUE(entry);
        const auto& largest = entry->levels.back();
        std::vector<std::pair<int, int>> sizes;
        for (float d : densities)
            sizes.emplace_back(int(std::lround(svg->pixelSize().x * d)),
                               int(std::lround(svg->pixelSize().y * d)));
        // Stretched off the picture's aspect, as a fill or a squash tween draws it.
        sizes.emplace_back(int(svg->pixelSize().x * 0.6f), int(svg->pixelSize().y * 0.9f));
        for (auto [w, h] : sizes) {
            if (w > largest.width || h > largest.height) continue;
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            const bool own = std::any_of(entry->levels.begin(), entry->levels.end(),
                                         [&](const auto& l) { return l.width == w && l.height == h; });
            SDL_Surface* a = svg->RasterizeSize(w, h);
            SDL_Surface* b = png->RasterizeSize(w, h);
            ASSERT_TRUE(a && b);
            const Difference d = Compare(a, b, own ? 8 : 40);
            EXPECT_LE(d.fraction, own ? 0.0 : 0.01) << "worst " << d.worst << ", mean " << d.mean;
            SDL_FreeSurface(a);
            SDL_FreeSurface(b);
        }
    }
}

// `word` stands in `text` with no letter, digit or underscore on either side.
static bool NamesWord(const std::string& text, const std::string& word) {
    auto partOfName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        if ((at == 0 || !partOfName(text[at - 1])) &&
            (at + word.size() == text.size() || !partOfName(text[at + word.size()])))
            return true;
    return false;
}

// png.json's pictures left out of the PNG build: none may be named by the game's code or content,
// or the browser would show a placeholder for it.
TEST(PngArtTrim, LeftOutPicturesAreNamedNowhere) {
    std::ifstream in(kArt / "png.json");
    const auto config = nlohmann::json::parse(in);
    ASSERT_FALSE(config["unused"].empty());
    std::vector<std::string> sources;
    for (const char* dir : {"app", "content", "engine", "game", "sdk"})
        for (const auto& f : fs::recursive_directory_iterator(fs::path(SIP_SOURCE_DIR) / dir)) {
            const std::string ext = f.path().extension().string();
            const bool ownList = f.path() == kArt / "art.json" || f.path() == kArt / "png.json";
            if (!ownList && (ext == ".cpp" || ext == ".h" || ext == ".json")) {
                std::ifstream file(f.path());
                sources.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            }
        }
    for (const auto& picture : config["unused"]) {
        const std::string path = picture.get<std::string>();
        const std::string stem = fs::path(path).stem().string();
        SCOPED_TRACE(path);
        EXPECT_TRUE(fs::is_regular_file(kArt / path));
        for (const std::string& text : sources) EXPECT_FALSE(NamesWord(text, stem));
    }
}

#ifdef SIP_ART_PNG_DIR
// The build's whole folder: every picture of art.json but the left-out ones, at exactly its SVG's
// size, its files there and of the sizes the manifest gives.
TEST_F(PngArt, TheBuildRendersEveryPictureAtItsSvgSize) {
    std::ifstream in(kArt / "art.json"), png(kArt / "png.json");
    const auto pictures = nlohmann::json::parse(in)["pictures"];
    const auto unused = nlohmann::json::parse(png)["unused"];
    std::string error;
    const auto manifest = sip::PngArtManifest::Read(PngFolder().string(), &error);
    ASSERT_EQ(error, "");
    size_t listed = 0;
    for (const auto& [picture, entry] : pictures.items()) {
        SCOPED_TRACE(picture);
        const bool left = std::find(unused.begin(), unused.end(), picture) != unused.end();
        ASSERT_EQ(manifest.Find(picture) == nullptr, left);
        EXPECT_EQ(manifest.Omits(picture), left);
        if (left) continue;
        ++listed;
        auto svg = From(ArtSource::Svg, picture), pngSprite = From(ArtSource::Png, picture);
        ASSERT_FALSE(svg->placeholder());
        EXPECT_FALSE(pngSprite->placeholder());  // every file there, of the manifest's size
        EXPECT_EQ(manifest.Find(picture)->size, svg->pixelSize());
        for (const auto& level : manifest.Find(picture)->levels) {
            EXPECT_EQ(level.width, int(std::lround(svg->pixelSize().x * level.density)));
            EXPECT_EQ(level.height, int(std::lround(svg->pixelSize().y * level.density)));
        }
    }
    EXPECT_EQ(manifest.size(), listed);
}
#endif

// On the PNG source the content checks its pictures against the PNG build's manifest instead of
// the SVG files: a picture it does not account for stops the start, naming it.
TEST_F(PngArt, ContentChecksItsPicturesAgainstThePngManifest) {
    sip::Engine engine;  // the catalogue belongs to a run
    testsupport::ScratchDir empty;
    std::ofstream(empty / "manifest.json")
        << R"({"format": 1, "pictures": {}, "omitted": ["ui/panel_bg.svg"]})";
    Sprite::SetArtSource(ArtSource::Png);
    Sprite::SetPngRoot(empty.path().string());
    const std::string error = content::LoadGameContent();
    EXPECT_NE(error.find("art.json: field 'pictures.backgrounds/background_1.svg': no picture: "
                         "'backgrounds/background_1.svg' is not in " +
                         (empty / "manifest.json").string()),
              std::string::npos)
        << error;
#ifdef SIP_ART_PNG_DIR
    Sprite::SetPngRoot(PngFolder().string());
    EXPECT_EQ(content::LoadGameContent(), "");
#endif
    Sprite::SetArtSource(ArtSource::Svg);
    EXPECT_EQ(content::LoadGameContent(), "");  // the shipped content again, for the tests after
}
